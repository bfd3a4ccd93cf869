// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/RapportsImprimes.h"

#include <gtest/gtest.h>

namespace oblitrix {
namespace {

using namespace std::chrono;

// Each case pairs a request with its expected question and title. Tariff indexes 0 to 4 pick the
// five price grids and 5 the destination zones. The text after " - " is copied unchanged.
TEST(RapportsImprimes, QuestionsEtTitres)
{
  struct Cas
  {
    DemandeImpression demande;
    const char* question;
    const char* titre;
  };
  // The stock date is a year_month_day and prints as dd/mm/yyyy.
  const Cas cas[] = {
      {DemandeImpressionStock(year{2026} / 3 / 7), "Impression du stock de timbres ?",
       "Timbres en stock au 07/03/2026"},
      {DemandeImpressionSolution("0,53"), "Impression de la solution ?", "solution pour 0,53 €"},
      {DemandeImpressionTarif(0, "Tarifs 2026"), "Impression ?",
       "Tarifs Lettre rapide - Tarifs 2026"},
      {DemandeImpressionTarif(1, "d"), "Impression ?", "Tarifs Lettre économique - d"},
      {DemandeImpressionTarif(2, "d"), "Impression ?", "Tarifs Lettre verte - d"},
      {DemandeImpressionTarif(3, "d"), "Impression ?", "Tarifs Colis rapide - d"},
      {DemandeImpressionTarif(4, "d"), "Impression ?", "Tarifs Colis économique - d"},
      {DemandeImpressionTarif(5, "1er janvier"), "Impression ?",
       "Zones de destination - 1er janvier"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.titre);
    EXPECT_EQ(c.demande.question, c.question);
    EXPECT_EQ(c.demande.titreBoite, "Impression");
    EXPECT_EQ(c.demande.titreRapport, c.titre);
  }
}

// Builds a 100-row, 5-column grid shaped like the stock sheet, with headers on row 0. Each pair
// gives a row index below 100 and its leading cells; unlisted cells stay empty.
TableauImprimable Stock(std::initializer_list<std::pair<int, std::vector<std::string>>> lignes)
{
  TableauImprimable stock;
  stock.largeurs = {900, 900, 900, 1800, 0};
  stock.lignes.assign(100, std::vector<std::string>(5));
  stock.lignes[0] = {"€", "F", "Qtté", "Valeur permanente", ""};
  for (const auto& [r, cellules] : lignes) {
    for (std::size_t c = 0; c < cellules.size(); ++c) {
      stock.lignes[static_cast<std::size_t>(r)][c] = cellules[c];
    }
  }
  return stock;
}

TEST(RapportsImprimes, DerniereLigneDuStock)
{
  struct Cas
  {
    const char* nom;
    TableauImprimable stock;
    std::int32_t derniere;
  };
  // The last stock row is the last one with something in its price, F or quantity column. A label
  // alone does not count, an empty grid gives 0, and row 99 is the last reachable.
  const Cas cas[] = {
      {"stock vide", Stock({}), 0},
      {"lignes 1, 2 et 5",
       Stock({{1, {"0,53", "", "10"}}, {2, {"", "2,80", "4"}}, {5, {"1,00", "", ""}}}), 5},
      {"une quantité seule compte", Stock({{3, {"", "", "2"}}}), 3},
      {"un libellé seul sous la dernière ne compte pas",
       Stock({{2, {"0,53", "", "1"}}, {7, {"", "", "", "20g prioritaire"}}}), 2},
      {"ligne 99", Stock({{99, {"0,10", "", "1"}}}), 99},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(DerniereLigneStock(c.stock), c.derniere);
  }
}

TEST(RapportsImprimes, NomDeFichierPdf)
{
  struct Cas
  {
    const char* titre;
    const char* nom;
  };
  // Slashes and backslashes become hyphens, and tabs and newlines become spaces. An empty or blank
  // title falls back to "Impression", and ".pdf" is always appended.
  const Cas cas[] = {
      {"Timbres en stock au 07/03/2026", "Timbres en stock au 07-03-2026.pdf"},
      {"solution pour 0,53 €", "solution pour 0,53 €.pdf"},
      {"Zones de destination - ../../etc", "Zones de destination - ..-..-etc.pdf"},
      {"..\\cache", "-cache.pdf"},
      {"", "Impression.pdf"},
      {"  ", "Impression.pdf"},
      {"a\tb\nc", "a b c.pdf"},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(NomDeFichierPdf(c.titre), c.nom) << c.titre;
  }
}

} // namespace
} // namespace oblitrix
