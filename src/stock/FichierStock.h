// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/FichiersDonnees.h"
#include "base/Resultat.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The stock file "timbres.txt": one cell a line, four lines a filled row, permanent-validity
// stamps by their bracketed code.
namespace oblitrix {

class StockTimbres;
class Tarifs;

inline constexpr const char* NomFichierStock = FichierTimbres.data();

// A row marked "À garder" is written with this after its quantity ("10 garder"): the file keeps
// four lines a row, and a reader that takes the leading number of the line (ValeurNumerique, an
// older Oblitrix) still reads the quantity.
inline constexpr std::string_view MarqueAGarder = " garder";

// Takes the mark off a quantity line as the file holds it: true when the row is to keep. Every
// check of the quantity comes after.
bool RetirerMarqueAGarder(std::string& quantite);

// Reads the file into rows 1 to 99, four lines a row; bracketed codes take their value from
// the tariffs as they stand. A file that cannot be read leaves the stock as it was and is
// reported (the window stays silent about it). Unknown services add "Code erreur …" warnings.
// Lines after row 99 go, unchanged, to `auDela` when given. A row whose lines the stock's rules
// refuse (ControleStock.h) holds its four lines exactly as read, and a message naming the file,
// line and column goes to `refus` (to the warnings when null). A file that would grow past
// TailleMaximumDonnees once written again is refused unread.
Statut LireLeStock(StockTimbres& stock, const std::filesystem::path& chemin, const Tarifs& tarifs,
                   Avertissements& avertissements, std::vector<std::string>* auDela = nullptr,
                   Avertissements* refus = nullptr);

// The bytes SauverLeStock writes for these rows (and the lines kept beyond them).
std::string OctetsDuStock(const StockTimbres& stock, const std::vector<std::string>& auDela = {});

// Replaces the file atomically with the filled rows; empty rows are not written, so the next
// reading packs the stamps at the top; refused rows are written exactly as they stand. A failed
// write leaves the previous file whole; a file past TailleMaximumDonnees is not written.
// The lines of `auDela` (rows the table cannot hold) follow, unchanged. A file that already holds
// exactly these bytes is not written again.
Statut SauverLeStock(const StockTimbres& stock, const std::filesystem::path& chemin,
                     const std::vector<std::string>& auDela = {});

} // namespace oblitrix
