// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "printing/TableauImprimable.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace oblitrix {

class Affranchissement;
class DetailSoluce;
class Solveur;
class StockTimbres;
class TableauTarifs;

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

// The solution shown, as its report tells it: the item, its price, the stamps' total and what
// they pay beyond the price.
struct DescriptionSolution
{
  std::string envoi;   // "Lettre, France métropolitaine, Rapide, 20 g"
  std::string prix;    // "4,57"
  std::string total;   // "4,60"
  std::string surplus; // "0,03", empty when the stamps pay the price exactly
};

DescriptionSolution DecrireSolution(const Affranchissement& affranchissement,
                                    const Solveur& solveur);

// The reports' tables. largeurs: the grid's on-screen widths, a 0 hiding a column (empty: the
// grid's usual columns). Amounts stand right-aligned with two decimals.
// The stock: "€", "F", "Qtté", "Valeur permanente", then its value and its number of stamps.
TableauImprimable TableauDuStock(const StockTimbres& stock, std::vector<double> largeurs = {});
// The solution: the item and its price above the stamps, their total and the surplus below.
TableauImprimable TableauDeLaSolution(const DetailSoluce& detail,
                                      const DescriptionSolution& description,
                                      std::vector<double> largeurs = {});
// A tariff table (inner tab 0 to 4) or the destination table (5), down to its last row that
// holds something.
TableauImprimable TableauDesTarifs(const TableauTarifs& tableau, int ongletTarifs,
                                   std::vector<double> largeurs = {});

// A file name for the report saved as PDF, taken from its title: no folder separator, no
// control character, no leading dot, ".pdf" at the end.
std::string NomDeFichierPdf(std::string_view titre);

} // namespace oblitrix
