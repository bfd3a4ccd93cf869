// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>

// The one line the window's status area shows after an action on the stock, so that the user
// sees it was done.
namespace oblitrix {

struct EnregistrementJournal;

// "3 timbres retirés du stock", "1 timbre retiré du stock".
std::string MessageTimbresRetires(long long nombre);

// "Stock exporté dans « /home/…/stock-timbres.csv »".
std::string MessageStockExporte(const std::filesystem::path& fichier);

// "Stock importé de « stock.csv » : 12 lignes".
std::string MessageStockImporte(const std::filesystem::path& fichier, int lignes);

// "Timbres remis dans le stock : 2 × 1,00 €, 1 × 0,20 €", after an undo.
std::string MessageTimbresRemis(const EnregistrementJournal& diminution);

} // namespace oblitrix
