// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/MiseEnPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace oblitrix {
namespace {

// A table of `lignes` rows whose cells read "r,c".
TableauImprimable TableauNumerote(std::vector<double> largeurs, int lignes)
{
  TableauImprimable tableau;
  tableau.largeurs = std::move(largeurs);
  for (int r = 0; r < lignes; ++r) {
    std::vector<std::string> ligne;
    for (std::size_t c = 0; c < tableau.largeurs.size(); ++c) {
      ligne.push_back(std::to_string(r) + "," + std::to_string(c));
    }
    tableau.lignes.push_back(ligne);
  }
  return tableau;
}

const TexteAImprimer* Chercher(const PageImprimee& page, const std::string& texte)
{
  auto it = std::find_if(page.textes.begin(), page.textes.end(),
                         [&](const TexteAImprimer& t) { return t.texte == texte; });
  return it == page.textes.end() ? nullptr : &*it;
}

std::vector<double> TraitsHorizontaux(const PageImprimee& page)
{
  std::vector<double> ys;
  for (const Trait& t : page.traits) {
    if (t.y1 == t.y2) {
      ys.push_back(t.y1);
    }
  }
  return ys;
}

std::vector<Trait> TraitsVerticaux(const PageImprimee& page)
{
  std::vector<Trait> traits;
  for (const Trait& t : page.traits) {
    if (t.x1 == t.x2 && t.y1 != t.y2) {
      traits.push_back(t);
    }
  }
  return traits;
}

// A page of 10000 × 20000 gives W = 9000 and H = 18000; with a text height of 200 a band
// is 200 + 90 = 290 high and texts are inset by 45.
const FormatPage Format{10000, 20000, 200};

TEST(MiseEnPage, BordsSuiventLesLargeursAffichees)
{
  struct Cas
  {
    const char* nom;
    std::vector<double> largeurs;
    std::vector<double> bords;
  };
  const Cas cas[] = {
      {"parts égales", {100, 100, 100}, {0, 3000, 6000, 9000}},
      {"parts inégales", {1000, 2000}, {0, 3000, 9000}},
      {"colonne cachée au milieu", {700, 0, 700, 400}, {0, 3500, 3500, 7000, 9000}},
      {"dernière colonne cachée", {750, 750, 750, 750, 0}, {0, 2250, 4500, 6750, 9000, 9000}},
      {"une seule colonne", {500}, {0, 9000}},
      {"largeur négative comptée nulle", {-50, 100}, {0, 0, 9000}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    auto mise = MiseEnPage::Calculer(TableauNumerote(c.largeurs, 1), "", Format);
    ASSERT_TRUE(mise.ok());
    ASSERT_EQ(mise->bords().size(), c.bords.size());
    for (std::size_t i = 0; i < c.bords.size(); ++i) {
      EXPECT_NEAR(mise->bords()[i], c.bords[i], 1e-9) << "bord " << i;
    }
  }
}

TEST(MiseEnPage, ColonneCacheeNePrendAucunePlace)
{
  // A text of the hidden column stands at the same place as the next column's text.
  auto mise = MiseEnPage::Calculer(TableauNumerote({600, 0, 300}, 1), "", Format);
  ASSERT_TRUE(mise.ok());
  const PageImprimee& page = mise->pages().at(0);
  const TexteAImprimer* cache = Chercher(page, "0,1");
  const TexteAImprimer* suivant = Chercher(page, "0,2");
  ASSERT_TRUE(cache && suivant);
  EXPECT_DOUBLE_EQ(cache->x, suivant->x);
  EXPECT_DOUBLE_EQ(suivant->x, 6000 + 45);
}

TEST(MiseEnPage, BandesEtRetraitsDesTextes)
{
  auto mise = MiseEnPage::Calculer(TableauNumerote({1, 1}, 3), "Titre", Format);
  ASSERT_TRUE(mise.ok());
  EXPECT_DOUBLE_EQ(mise->largeurUtile(), 9000);
  EXPECT_DOUBLE_EQ(mise->hauteurUtile(), 18000);
  EXPECT_DOUBLE_EQ(mise->hauteurBande(), 290);
  EXPECT_DOUBLE_EQ(mise->retrait(), 45);

  const PageImprimee& page = mise->pages().at(0);
  const double y0 = 0.025 * 18000;
  // Each row ruled above and below: the rules fall every band from the table's top.
  const std::vector<double> attendus = {y0, y0 + 290, y0 + 290, y0 + 580, y0 + 580, y0 + 870};
  const std::vector<double> ys = TraitsHorizontaux(page);
  ASSERT_EQ(ys.size(), attendus.size());
  for (std::size_t i = 0; i < ys.size(); ++i) {
    EXPECT_NEAR(ys[i], attendus[i], 1e-9);
  }
  for (const Trait& t : page.traits) {
    if (t.y1 == t.y2) {
      EXPECT_DOUBLE_EQ(t.x1, 0);
      EXPECT_DOUBLE_EQ(t.x2, 9000);
    }
  }
  const TexteAImprimer* cellule = Chercher(page, "2,1");
  ASSERT_NE(cellule, nullptr);
  EXPECT_DOUBLE_EQ(cellule->x, 4500 + 45);
  EXPECT_DOUBLE_EQ(cellule->y, y0 + 2 * 290 + 45);
  EXPECT_EQ(cellule->alignement, Alignement::Gauche);
}

TEST(MiseEnPage, TitreEtNumeroDePageSurLaPremiereLigne)
{
  auto mise = MiseEnPage::Calculer(TableauNumerote({1}, 1), "Timbres en stock", Format);
  ASSERT_TRUE(mise.ok());
  const PageImprimee& page = mise->pages().at(0);
  const TexteAImprimer* titre = Chercher(page, "Timbres en stock");
  ASSERT_NE(titre, nullptr);
  EXPECT_DOUBLE_EQ(titre->x, 0);
  EXPECT_DOUBLE_EQ(titre->y, 0);
  const TexteAImprimer* numero = Chercher(page, " 1");
  ASSERT_NE(numero, nullptr);
  EXPECT_DOUBLE_EQ(numero->x, 9000);
  EXPECT_DOUBLE_EQ(numero->y, 0);
  EXPECT_EQ(numero->alignement, Alignement::Droite);
}

TEST(MiseEnPage, TableauSurTroisPages)
{
  // H = 1800, y0 = 45, a band of 290 with h = 200: page 1 takes rows while y + 200 <= 1800,
  // that is 6 rows (45 + 5 × 290 = 1495); later pages start at 0 and take 6 rows too
  // (5 × 290 = 1450, the 7th would start at 1740 and need up to 1940).
  const FormatPage format{10000, 2000, 200};
  auto mise = MiseEnPage::Calculer(TableauNumerote({1, 2}, 15), "Long tableau", format);
  ASSERT_TRUE(mise.ok());
  ASSERT_EQ(mise->pages().size(), 3u);

  const int premieresLignes[] = {0, 6, 12};
  const int dernieresLignes[] = {5, 11, 14};
  for (std::size_t p = 0; p < 3; ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    const PageImprimee& page = mise->pages()[p];
    const double haut = p == 0 ? 45 : 0;
    const int nombre = dernieresLignes[p] - premieresLignes[p] + 1;
    const double bas = haut + nombre * 290;

    EXPECT_EQ(Chercher(page, "Long tableau") != nullptr, p == 0);
    EXPECT_EQ(Chercher(page, " 1") != nullptr, p == 0);
    ASSERT_NE(Chercher(page, std::to_string(premieresLignes[p]) + ",0"), nullptr);
    EXPECT_DOUBLE_EQ(Chercher(page, std::to_string(premieresLignes[p]) + ",0")->y, haut + 45);
    EXPECT_NE(Chercher(page, std::to_string(dernieresLignes[p]) + ",1"), nullptr);
    EXPECT_EQ(Chercher(page, std::to_string(dernieresLignes[p] + 1) + ",0"), nullptr);

    // The vertical rules of a page run from its first row's top to its last row's bottom,
    // one per edge, the hidden ones included.
    const std::vector<Trait> verticaux = TraitsVerticaux(page);
    ASSERT_EQ(verticaux.size(), 3u);
    const double bords[] = {0, 3000, 9000};
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_NEAR(verticaux[i].x1, bords[i], 1e-9);
      EXPECT_NEAR(verticaux[i].y1, haut, 1e-9);
      EXPECT_NEAR(verticaux[i].y2, bas, 1e-9);
    }
  }
}

TEST(MiseEnPage, LaDerniereBandePeutDepasserLaHauteurUtile)
{
  // Only the text height is tested: with H = 1800 and y0 = 45 the sixth band starts at 1495,
  // 1495 + 200 <= 1800, and ends at 1785; a seventh row at 1785 no longer fits.
  const FormatPage format{10000, 2000, 200};
  auto mise = MiseEnPage::Calculer(TableauNumerote({1}, 7), "", format);
  ASSERT_TRUE(mise.ok());
  ASSERT_EQ(mise->pages().size(), 2u);
  EXPECT_NE(Chercher(mise->pages()[0], "5,0"), nullptr);
  EXPECT_NE(Chercher(mise->pages()[1], "6,0"), nullptr);
}

TEST(MiseEnPage, PlageDeLignes)
{
  auto mise = MiseEnPage::Calculer(TableauNumerote({1}, 10), "", Format, 0, 4);
  ASSERT_TRUE(mise.ok());
  EXPECT_NE(Chercher(mise->pages()[0], "4,0"), nullptr);
  EXPECT_EQ(Chercher(mise->pages()[0], "5,0"), nullptr);

  // A range past the table stops at its last row.
  mise = MiseEnPage::Calculer(TableauNumerote({1}, 3), "", Format, 1, 99);
  ASSERT_TRUE(mise.ok());
  EXPECT_EQ(Chercher(mise->pages()[0], "0,0"), nullptr);
  EXPECT_NE(Chercher(mise->pages()[0], "2,0"), nullptr);
  EXPECT_EQ(TraitsHorizontaux(mise->pages()[0]).size(), 4u);
}

TEST(MiseEnPage, SansLigneUnePageAvecLeSeulTitre)
{
  auto mise = MiseEnPage::Calculer(TableauNumerote({1, 1}, 0), "Vide", Format);
  ASSERT_TRUE(mise.ok());
  ASSERT_EQ(mise->pages().size(), 1u);
  EXPECT_NE(Chercher(mise->pages()[0], "Vide"), nullptr);
  EXPECT_TRUE(mise->pages()[0].traits.empty());
}

TEST(MiseEnPage, TexteTropHautUneLigneParPage)
{
  // A text taller than the page puts one row on each sheet and never a blank sheet.
  const FormatPage format{10000, 100, 500};
  auto mise = MiseEnPage::Calculer(TableauNumerote({1}, 3), "", format);
  ASSERT_TRUE(mise.ok());
  ASSERT_EQ(mise->pages().size(), 3u);
  for (std::size_t p = 0; p < 3; ++p) {
    EXPECT_NE(Chercher(mise->pages()[p], std::to_string(p) + ",0"), nullptr);
  }
}

TEST(MiseEnPage, DimensionsInutilisablesRefusees)
{
  const FormatPage formats[] = {{0, 1000, 10},
                                {1000, -1, 10},
                                {1000, 1000, -1},
                                {1000, std::numeric_limits<double>::quiet_NaN(), 10}};
  for (const FormatPage& format : formats) {
    auto mise = MiseEnPage::Calculer(TableauNumerote({1}, 2), "", format);
    ASSERT_FALSE(mise.ok());
    EXPECT_FALSE(mise.erreur().message.empty());
  }
  EXPECT_FALSE(MiseEnPage::Calculer(TableauNumerote({}, 2), "", Format).ok());
}

} // namespace
} // namespace oblitrix
