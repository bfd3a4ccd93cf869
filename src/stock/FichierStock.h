// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Resultat.h"

#include <filesystem>
#include <string>
#include <vector>

// The stock file "timbres.txt": one cell a line, four lines a filled row, permanent-validity
// stamps by their bracketed code.
namespace oblitrix {

class StockTimbres;
class Tarifs;

inline constexpr const char* NomFichierStock = "timbres.txt";

// Reads the file into rows 1 to 99, four lines a row; bracketed codes take their value from
// the tariffs as they stand. A file that cannot be read leaves the stock as it was and is
// reported (the window stays silent about it). Unknown services add "Code erreur …" warnings.
// Lines after row 99 go, unchanged, to `auDela` when given.
Statut LireLeStock(StockTimbres& stock, const std::filesystem::path& chemin, const Tarifs& tarifs,
                   Avertissements& avertissements, std::vector<std::string>* auDela = nullptr);

// The bytes SauverLeStock writes for these rows (and the lines kept beyond them).
std::string OctetsDuStock(const StockTimbres& stock, const std::vector<std::string>& auDela = {});

// Replaces the file atomically with the filled rows; empty rows are not written, so the next
// reading packs the stamps at the top. A failed write leaves the previous file whole.
// The lines of `auDela` (rows the table cannot hold) follow, unchanged. A file that already holds
// exactly these bytes is not written again.
Statut SauverLeStock(const StockTimbres& stock, const std::filesystem::path& chemin,
                     const std::vector<std::string>& auDela = {});

} // namespace oblitrix
