// SPDX-License-Identifier: GPL-3.0-or-later
#include "stock/MessagesStock.h"

#include "stock/AnnulationDiminution.h"

namespace oblitrix {

std::string MessageTimbresRetires(long long nombre)
{
  // The singular covers 1, -1 and 0, so 0 gives "0 timbre retiré du stock", while 2 and -2 take
  // the plural.
  const bool pluriel = nombre > 1 || nombre < -1;
  return std::to_string(nombre) + (pluriel ? " timbres retirés" : " timbre retiré") + " du stock";
}

std::string MessageStockExporte(const std::filesystem::path& fichier)
{
  return "Stock exporté dans « " + fichier.string() + " »";
}

std::string MessageStockImporte(const std::filesystem::path& fichier, int lignes)
{
  // Only the file name is shown here, where the export message shows the whole path. Zero and one
  // line both take the singular "ligne".
  return "Stock importé de « " + fichier.filename().string() + " » : " + std::to_string(lignes) +
         (lignes > 1 ? " lignes" : " ligne");
}

std::string MessageTimbresRemis(const EnregistrementJournal& diminution)
{
  return "Timbres remis dans le stock : " + TexteTimbres(diminution);
}

} // namespace oblitrix
