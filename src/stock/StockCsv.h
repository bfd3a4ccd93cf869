// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Resultat.h"
#include "stock/PlanImport.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace oblitrix {

class StockTimbres;
class Tarifs;

// The title of every message about a CSV import.
inline constexpr const char* TitreImportStock = "Importation du stock";

// The stock as a spreadsheet file: a heading line "euros;francs;quantite;valeur_permanente",
// then one line a stamp row. Written as French spreadsheets write it (";" and decimal comma);
// read from that form or from a "," file with decimal points, the heading telling which.
class StockCsv
{
public:
  // No stock file comes near this; a larger file is refused unread.
  static constexpr std::size_t TailleMaximum = 1024 * 1024;

  // The filled rows, amounts as the grid shows them, lines ended by CR LF.
  static std::string Exporter(const StockTimbres& stock);

  // What importing this text would do to `actuel`; nothing is changed. An error when the text
  // is no stock file at all (no heading, no stamp line); bad lines go to the plan's refusals.
  // Permanent-validity rows take their value from the tariffs, as when the stock is read.
  static Resultat<PlanImport> Lire(std::string_view octets, const StockTimbres& actuel,
                                   const Tarifs& tarifs);
  // The same for a file: a regular file of at most TailleMaximum bytes.
  static Resultat<PlanImport> LireFichier(const std::filesystem::path& chemin,
                                          const StockTimbres& actuel, const Tarifs& tarifs);
};

} // namespace oblitrix
