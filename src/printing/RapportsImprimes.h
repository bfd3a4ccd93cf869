// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "printing/TableauImprimable.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace oblitrix {

// What a print command asks before printing, and the title its report carries.
struct DemandeImpression
{
  std::string question;
  std::string titreBoite;
  std::string titreRapport;
};

// The stock report: "Timbres en stock au " and today's date as dd/MM/yyyy.
DemandeImpression DemandeImpressionStock(std::chrono::year_month_day aujourdhui);

// The solution shown: "solution pour " + the price field's text + " €".
DemandeImpression DemandeImpressionSolution(std::string_view texteDuPrix);

// The table of the inner tariff tab shown (0 to 5): its title prefix and the tariff date.
DemandeImpression DemandeImpressionTarif(int ongletTarifs, std::string_view dateTarif);

// The title prefix of each inner tariff tab's report, "" outside 0 to 5.
std::string PrefixeTitreTarif(int ongletTarifs);

// The last stock row to print: from the bottom up, the first row whose value, franc or
// quantity cell is filled (the label column does not count); 0, the heading row, when none is.
std::int32_t DerniereLigneStock(const TableauImprimable& stock);

// A file name for the report saved as PDF, taken from its title: no folder separator, no
// control character, no leading dot, ".pdf" at the end.
std::string NomDeFichierPdf(std::string_view titre);

} // namespace oblitrix
