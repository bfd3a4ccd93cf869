// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/MiseEnPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <string>

namespace oblitrix {
namespace {

// Every character 100 wide (accented ones too), a line 200 high.
double Mesure(std::string_view texte)
{
  double caracteres = 0;
  for (char c : texte) {
    caracteres += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  }
  return 100 * caracteres;
}

// A portrait sheet of 10000 × 20000: W = 9000, H = 18000, an inset of 45 and a band of
// 200 + 90 for one line.
const FormatPage Format{10000, 20000, 200, Mesure};

// A table of `lignes` rows whose cells read "r,c", every column shown.
TableauImprimable TableauNumerote(std::size_t colonnes, int lignes)
{
  TableauImprimable tableau;
  tableau.largeurs.assign(colonnes, 1000);
  for (int r = 0; r < lignes; ++r) {
    std::vector<std::string> ligne;
    for (std::size_t c = 0; c < colonnes; ++c) {
      ligne.push_back(std::to_string(r) + "," + std::to_string(c));
    }
    tableau.lignes.push_back(ligne);
  }
  return tableau;
}

TableauImprimable Tableau(std::vector<std::vector<std::string>> lignes)
{
  TableauImprimable tableau;
  tableau.largeurs.assign(lignes.empty() ? 0 : lignes[0].size(), 1000);
  tableau.lignes = std::move(lignes);
  return tableau;
}

const TexteAImprimer* Chercher(const PageImprimee& page, const std::string& texte)
{
  auto it = std::find_if(page.textes.begin(), page.textes.end(),
                         [&](const TexteAImprimer& t) { return t.texte == texte; });
  return it == page.textes.end() ? nullptr : &*it;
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

struct Etendue
{
  double gauche, droite, haut, bas;
};

Etendue EtendueDe(const TexteAImprimer& t, double h)
{
  const double l = Mesure(t.texte);
  const double gauche = t.alignement == Alignement::Gauche   ? t.x
                        : t.alignement == Alignement::Droite ? t.x - l
                                                             : t.x - l / 2;
  return {gauche, gauche + l, t.y, t.y + h};
}

// What every report must keep: each text on its sheet, none over another, and each text of
// the table inside one column, clear of its rules (the title, page numbers and the lines
// around the table are named apart).
void VerifierQueToutTient(const MiseEnPage& mise, const std::set<std::string>& horsTableau)
{
  const double W = mise.largeurUtile();
  const double H = mise.hauteurUtile();
  const double h = mise.hauteurTexte();
  const double r = mise.retrait();
  const double eps = 1e-6;
  for (std::size_t p = 0; p < mise.pages().size(); ++p) {
    const PageImprimee& page = mise.pages()[p];
    for (std::size_t i = 0; i < page.textes.size(); ++i) {
      const TexteAImprimer& t = page.textes[i];
      SCOPED_TRACE("page " + std::to_string(p + 1) + " « " + t.texte + " »");
      const Etendue e = EtendueDe(t, h);
      EXPECT_GE(e.gauche, -eps);
      EXPECT_LE(e.droite, W + eps);
      EXPECT_GE(e.haut, -eps);
      EXPECT_LE(e.bas, H + eps);
      for (std::size_t j = i + 1; j < page.textes.size(); ++j) {
        const Etendue f = EtendueDe(page.textes[j], h);
        const bool chevauche = e.gauche < f.droite - eps && f.gauche < e.droite - eps &&
                               e.haut < f.bas - eps && f.haut < e.bas - eps;
        EXPECT_FALSE(chevauche) << "sur « " << page.textes[j].texte << " »";
      }
      if (horsTableau.count(t.texte) != 0 || t.texte.rfind(' ', 0) == 0) {
        continue; // the title, a line around the table, a page number (" 2")
      }
      const std::vector<double>& bords = mise.bords();
      bool dansUneColonne = false;
      for (std::size_t c = 0; c + 1 < bords.size(); ++c) {
        dansUneColonne = dansUneColonne ||
                         (e.gauche >= bords[c] + r - eps && e.droite <= bords[c + 1] - r + eps);
      }
      EXPECT_TRUE(dansUneColonne);
    }
    for (const Trait& t : page.traits) {
      EXPECT_LE(std::max(t.y1, t.y2), H + eps);
    }
  }
}

TEST(MiseEnPage, ColonnesALaLargeurDeLeurContenu)
{
  // Natural widths 10 and 20 characters plus the insets: 1090 and 2090, stretched to 9000.
  const TableauImprimable tableau =
      Tableau({{"Court", "Deuxième"}, {"1234567890", "12345678901234567890"}, {"1", "2"}});
  auto mise = MiseEnPage::Calculer(tableau, "Titre", Format);
  ASSERT_TRUE(mise.ok());
  EXPECT_FALSE(mise->paysage());
  EXPECT_DOUBLE_EQ(mise->largeurUtile(), 9000);
  EXPECT_DOUBLE_EQ(mise->retrait(), 45);
  ASSERT_EQ(mise->bords().size(), 3u);
  EXPECT_DOUBLE_EQ(mise->bords()[0], 0);
  EXPECT_NEAR(mise->bords()[1], 9000.0 * 1090 / 3180, 1e-6);
  EXPECT_DOUBLE_EQ(mise->bords()[2], 9000);
  VerifierQueToutTient(*mise, {"Titre"});
}

TEST(MiseEnPage, ColonneCacheeNePrendAucunePlaceNiNImprimeRien)
{
  TableauImprimable tableau = Tableau({{"a", "caché", "b"}, {"1", "secret", "2"}});
  tableau.largeurs = {600, 0, 300};
  auto mise = MiseEnPage::Calculer(tableau, "", Format);
  ASSERT_TRUE(mise.ok());
  ASSERT_EQ(mise->bords().size(), 4u);
  EXPECT_DOUBLE_EQ(mise->bords()[1], mise->bords()[2]);
  const PageImprimee& page = mise->pages().at(0);
  EXPECT_EQ(Chercher(page, "secret"), nullptr);
  EXPECT_EQ(Chercher(page, "caché"), nullptr);
  EXPECT_NE(Chercher(page, "2"), nullptr);

  // The last column hidden: the one before it reaches the right edge.
  tableau.largeurs = {600, 300, -5};
  mise = MiseEnPage::Calculer(tableau, "", Format);
  ASSERT_TRUE(mise.ok());
  EXPECT_DOUBLE_EQ(mise->bords()[2], 9000);
  EXPECT_DOUBLE_EQ(mise->bords()[3], 9000);
}

TEST(MiseEnPage, AlignementsEtBandes)
{
  TableauImprimable tableau = Tableau({{"Poids", "Prix"}, {"20", "1,52"}, {"100", "12,50"}});
  tableau.alignements = {Alignement::Gauche, Alignement::Droite};
  auto mise = MiseEnPage::Calculer(tableau, "Titre", Format);
  ASSERT_TRUE(mise.ok());
  const PageImprimee& page = mise->pages().at(0);
  const std::vector<double>& bords = mise->bords();
  const double y0 = 0.025 * 18000; // the title line is shorter than that

  // Headings centred, amounts against the right rule, the rest from the left one.
  const TexteAImprimer* entete = Chercher(page, "Prix");
  ASSERT_NE(entete, nullptr);
  EXPECT_EQ(entete->alignement, Alignement::Centre);
  EXPECT_DOUBLE_EQ(entete->x, (bords[1] + bords[2]) / 2);
  EXPECT_DOUBLE_EQ(entete->y, y0 + 45);
  const TexteAImprimer* prix = Chercher(page, "12,50");
  ASSERT_NE(prix, nullptr);
  EXPECT_EQ(prix->alignement, Alignement::Droite);
  EXPECT_DOUBLE_EQ(prix->x, bords[2] - 45);
  EXPECT_DOUBLE_EQ(prix->y, y0 + 2 * 290 + 45);
  const TexteAImprimer* poids = Chercher(page, "100");
  ASSERT_NE(poids, nullptr);
  EXPECT_DOUBLE_EQ(poids->x, 45);

  // Each row ruled above and below; the vertical rules from the table's top to its bottom.
  std::vector<double> ys;
  for (const Trait& t : page.traits) {
    if (t.y1 == t.y2) {
      ys.push_back(t.y1);
      EXPECT_DOUBLE_EQ(t.x1, 0);
      EXPECT_DOUBLE_EQ(t.x2, 9000);
    }
  }
  EXPECT_EQ(ys, (std::vector<double>{y0, y0 + 290, y0 + 290, y0 + 580, y0 + 580, y0 + 870}));
  const std::vector<Trait> verticaux = TraitsVerticaux(page);
  ASSERT_EQ(verticaux.size(), 3u);
  for (const Trait& t : verticaux) {
    EXPECT_DOUBLE_EQ(t.y1, y0);
    EXPECT_DOUBLE_EQ(t.y2, y0 + 870);
  }
  // The title at the top left, the page number against the right end of its line.
  const TexteAImprimer* titre = Chercher(page, "Titre");
  ASSERT_NE(titre, nullptr);
  EXPECT_DOUBLE_EQ(titre->x, 0);
  EXPECT_DOUBLE_EQ(titre->y, 0);
  const TexteAImprimer* numero = Chercher(page, " 1");
  ASSERT_NE(numero, nullptr);
  EXPECT_DOUBLE_EQ(numero->x, 9000);
  EXPECT_EQ(numero->alignement, Alignement::Droite);
}

// The counter's Lettre rapide: ten columns whose headings, on one line, need more than the
// page. Wrapped on two lines they fit a portrait page, and none runs into the next.
TEST(MiseEnPage, EntetesRepliesSurDeuxLignes)
{
  const std::vector<std::string> entetes = {
      "Poids (g)",   "France métropolitaine", "Zone A",        "Zone B",   "Outre-Mer 1",
      "Outre-Mer 2", "Suivie France",         "Suivie zone A", "Suivie B", "Suivie OM"};
  TableauImprimable tableau;
  tableau.largeurs.assign(entetes.size(), 1000);
  tableau.lignes.push_back(entetes);
  tableau.lignes.push_back(std::vector<std::string>(entetes.size(), "12,34"));
  tableau.alignements.assign(entetes.size(), Alignement::Droite);
  // A sheet 9900 wide, where the one-line headings (107 characters) cannot stand, and the
  // headings on two lines leave the columns their air (less than 90 % of the width).
  const FormatPage format{11000, 20000, 200, Mesure};
  auto mise = MiseEnPage::Calculer(tableau, "Tarifs Lettre rapide", format);
  ASSERT_TRUE(mise.ok());
  EXPECT_FALSE(mise->paysage());
  const PageImprimee& page = mise->pages().at(0);
  // "France métropolitaine" on two lines, in one column, one line under the other.
  const TexteAImprimer* haut = Chercher(page, "France");
  const TexteAImprimer* bas = Chercher(page, "métropolitaine");
  ASSERT_TRUE(haut && bas);
  EXPECT_DOUBLE_EQ(bas->y - haut->y, 200);
  EXPECT_DOUBLE_EQ(haut->x, bas->x);
  EXPECT_EQ(Chercher(page, "France métropolitaine"), nullptr);
  // The room left goes first to the headings it makes whole.
  EXPECT_NE(Chercher(page, "Zone A"), nullptr);
  EXPECT_NE(Chercher(page, "Zone B"), nullptr);
  VerifierQueToutTient(*mise, {"Tarifs Lettre rapide"});
}

// Too wide for portrait even with its headings on two lines: the sheet turns.
TEST(MiseEnPage, TableauLargeEnPaysage)
{
  TableauImprimable tableau;
  const std::size_t colonnes = 13;
  tableau.largeurs.assign(colonnes, 1000);
  tableau.lignes.push_back(std::vector<std::string>(colonnes, "Outre-Mer zone 1"));
  tableau.lignes.push_back(std::vector<std::string>(colonnes, "123,45"));
  auto mise = MiseEnPage::Calculer(tableau, "Tarifs Colis rapide", Format);
  ASSERT_TRUE(mise.ok());
  EXPECT_TRUE(mise->paysage());
  EXPECT_DOUBLE_EQ(mise->largeurUtile(), 18000);
  EXPECT_DOUBLE_EQ(mise->hauteurUtile(), 9000);
  EXPECT_DOUBLE_EQ(mise->bords().back(), 18000);
  EXPECT_DOUBLE_EQ(mise->retrait(), 45); // the inset follows the narrow side
  VerifierQueToutTient(*mise, {"Tarifs Colis rapide"});

  // A sheet given turned is taken as it is.
  const FormatPage tourne{20000, 10000, 200, Mesure};
  auto telle = MiseEnPage::Calculer(tableau, "", tourne, 0, std::nullopt, Orientation::TelleQuelle);
  ASSERT_TRUE(telle.ok());
  EXPECT_TRUE(telle->paysage());
  EXPECT_DOUBLE_EQ(telle->largeurUtile(), 18000);

  // A narrow table stays in portrait.
  auto etroit = MiseEnPage::Calculer(TableauNumerote(3, 2), "", Format);
  ASSERT_TRUE(etroit.ok());
  EXPECT_FALSE(etroit->paysage());
}

// The zones table: a long name wraps in its column instead of running into the next one.
TEST(MiseEnPage, CellulesLonguesRepliees)
{
  TableauImprimable tableau =
      Tableau({{"", "Colis", "Lettre", "Livres", "Suivie"},
               {"Terres australes et antarctiques françaises", "OM2", "OM2", "", "LSO"},
               {"Allemagne", "A", "A", "", "LSA"}});
  tableau.alignements = {Alignement::Gauche, Alignement::Centre, Alignement::Centre,
                         Alignement::Centre, Alignement::Centre};
  // 4500 wide: the name (43 characters) cannot stand on one line beside the codes.
  const FormatPage format{5000, 20000, 200, Mesure};
  auto mise = MiseEnPage::Calculer(tableau, "Zones", format);
  ASSERT_TRUE(mise.ok());
  EXPECT_FALSE(mise->paysage());
  const PageImprimee& page = mise->pages().at(0);
  const TexteAImprimer* premier = Chercher(page, "Terres");
  std::string nom;
  for (const TexteAImprimer& t : page.textes) {
    if (t.x == mise->retrait() && t.texte != "Allemagne") {
      nom += (nom.empty() ? "" : " ") + t.texte;
    }
  }
  EXPECT_EQ(nom, "Terres australes et antarctiques françaises");
  EXPECT_EQ(premier, nullptr); // more than one word a line
  VerifierQueToutTient(*mise, {"Zones"});
}

TEST(MiseEnPage, MotPlusLargeQueLaPageCoupe)
{
  const std::string mot(250, 'x'); // wider than a landscape page
  auto mise = MiseEnPage::Calculer(Tableau({{"Entête"}, {mot}}), "", Format);
  ASSERT_TRUE(mise.ok());
  std::string recolle;
  for (const TexteAImprimer& t : mise->pages().at(0).textes) {
    if (t.texte[0] == 'x') {
      recolle += t.texte;
    }
  }
  EXPECT_EQ(recolle, mot);
  VerifierQueToutTient(*mise, {});
}

TEST(MiseEnPage, LignesDansLaLargeur)
{
  struct Cas
  {
    const char* texte;
    double largeur;
    std::vector<std::string> lignes;
  };
  const Cas cas[] = {
      {"", 500, {""}},
      {"Zone A", 600, {"Zone A"}},
      {"Zone A", 500, {"Zone", "A"}},
      {"Outre-Mer zone 1", 1000, {"Outre-Mer", "zone 1"}},
      {"a  b", 300, {"a b"}},
      {"ligne\nsuivante", 5000, {"ligne", "suivante"}},
      {"abcdef", 250, {"ab", "cd", "ef"}},
      {"éé é", 200, {"éé", "é"}}, // cut between characters, never inside one
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(LignesDansLaLargeur(c.texte, c.largeur, Mesure), c.lignes) << c.texte;
  }
}

// A long table goes on over pages: each row whole on one page, the heading row again at the
// top of each, a page number on each.
TEST(MiseEnPage, TableauSurPlusieursPagesAvecSesEntetes)
{
  // H = 1800, an inset of 9 (the sheet's narrow side is 2000): page 1 starts its table at 300
  // (1,5 lines under the title), later pages at 300 too (under their number); a band is 218:
  // six bands a page.
  const FormatPage format{10000, 2000, 200, Mesure};
  auto mise = MiseEnPage::Calculer(TableauNumerote(2, 12), "Long tableau", format);
  ASSERT_TRUE(mise.ok());
  ASSERT_EQ(mise->pages().size(), 3u);
  const int premieres[] = {0, 6, 11};
  const int dernieres[] = {5, 10, 11};
  for (std::size_t p = 0; p < 3; ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    const PageImprimee& page = mise->pages()[p];
    EXPECT_EQ(Chercher(page, "Long tableau") != nullptr, p == 0);
    EXPECT_NE(Chercher(page, " " + std::to_string(p + 1)), nullptr);
    ASSERT_NE(Chercher(page, "0,0"), nullptr); // the headings, again
    EXPECT_DOUBLE_EQ(Chercher(page, "0,0")->y, 300 + 9);
    EXPECT_NE(Chercher(page, std::to_string(premieres[p]) + ",1"), nullptr);
    EXPECT_NE(Chercher(page, std::to_string(dernieres[p]) + ",1"), nullptr);
    EXPECT_EQ(Chercher(page, std::to_string(dernieres[p] + 1) + ",0"), nullptr);
    const std::vector<Trait> verticaux = TraitsVerticaux(page);
    ASSERT_EQ(verticaux.size(), 3u);
    const int bandes = dernieres[p] - premieres[p] + 1 + (p == 0 ? 0 : 1);
    EXPECT_DOUBLE_EQ(verticaux[0].y1, 300);
    EXPECT_DOUBLE_EQ(verticaux[0].y2, 300 + bandes * 218);
  }
  VerifierQueToutTient(*mise, {"Long tableau"});
}

TEST(MiseEnPage, LignesAvantEtApresLeTableau)
{
  TableauImprimable tableau = TableauNumerote(2, 3);
  tableau.avant = {"Envoi : Lettre, France métropolitaine, Rapide, 20 g", "Prix : 1,52 €"};
  tableau.apres = {"Total des timbres : 1,60 €", "Surplus payé : 0,08 €"};
  auto mise = MiseEnPage::Calculer(tableau, "solution pour 1,52 €", Format);
  ASSERT_TRUE(mise.ok());
  ASSERT_EQ(mise->pages().size(), 1u);
  const PageImprimee& page = mise->pages()[0];
  const TexteAImprimer* envoi = Chercher(page, tableau.avant[0]);
  const TexteAImprimer* prix = Chercher(page, tableau.avant[1]);
  const TexteAImprimer* entete = Chercher(page, "0,0");
  const TexteAImprimer* derniere = Chercher(page, "2,1");
  const TexteAImprimer* total = Chercher(page, tableau.apres[0]);
  const TexteAImprimer* surplus = Chercher(page, tableau.apres[1]);
  ASSERT_TRUE(envoi && prix && entete && derniere && total && surplus);
  EXPECT_LT(0, envoi->y);
  EXPECT_LT(envoi->y, prix->y);
  EXPECT_LT(prix->y, entete->y);
  EXPECT_LT(derniere->y, total->y);
  EXPECT_DOUBLE_EQ(surplus->y - total->y, 200);
  VerifierQueToutTient(*mise, {"solution pour 1,52 €", tableau.avant[0], tableau.avant[1],
                               tableau.apres[0], tableau.apres[1]});

  // A full last page sends the lines after the table to the next one.
  const FormatPage court{10000, 2000, 200, Mesure};
  auto suite = MiseEnPage::Calculer(TableauNumerote(1, 6), "", court);
  ASSERT_TRUE(suite.ok());
  ASSERT_EQ(suite->pages().size(), 1u);
  TableauImprimable plein = TableauNumerote(1, 6);
  plein.apres = {"Valeur du stock : 4,40 €"};
  auto deux = MiseEnPage::Calculer(plein, "", court);
  ASSERT_TRUE(deux.ok());
  ASSERT_EQ(deux->pages().size(), 2u);
  EXPECT_NE(Chercher(deux->pages()[1], "Valeur du stock : 4,40 €"), nullptr);
  EXPECT_TRUE(TraitsVerticaux(deux->pages()[1]).empty());
}

TEST(MiseEnPage, PlageDeLignes)
{
  auto mise = MiseEnPage::Calculer(TableauNumerote(1, 10), "", Format, 0, 4);
  ASSERT_TRUE(mise.ok());
  EXPECT_NE(Chercher(mise->pages()[0], "4,0"), nullptr);
  EXPECT_EQ(Chercher(mise->pages()[0], "5,0"), nullptr);

  // A range past the table stops at its last row.
  mise = MiseEnPage::Calculer(TableauNumerote(1, 3), "", Format, 1, 99);
  ASSERT_TRUE(mise.ok());
  EXPECT_EQ(Chercher(mise->pages()[0], "0,0"), nullptr);
  EXPECT_NE(Chercher(mise->pages()[0], "2,0"), nullptr);
}

TEST(MiseEnPage, SansLigneUnePageAvecLeSeulTitre)
{
  auto mise = MiseEnPage::Calculer(TableauNumerote(2, 0), "Vide", Format);
  ASSERT_TRUE(mise.ok());
  ASSERT_EQ(mise->pages().size(), 1u);
  EXPECT_NE(Chercher(mise->pages()[0], "Vide"), nullptr);
  EXPECT_TRUE(mise->pages()[0].traits.empty());
}

TEST(MiseEnPage, BandePlusHauteQueLaPageUneLigneParPage)
{
  // A band taller than the page puts one row on each sheet and never a blank sheet.
  const FormatPage format{10000, 100, 500, Mesure};
  auto mise = MiseEnPage::Calculer(TableauNumerote(1, 3), "", format, 1);
  ASSERT_TRUE(mise.ok());
  ASSERT_EQ(mise->pages().size(), 2u);
  EXPECT_NE(Chercher(mise->pages()[0], "1,0"), nullptr);
  EXPECT_NE(Chercher(mise->pages()[1], "2,0"), nullptr);
}

TEST(MiseEnPage, DimensionsInutilisablesRefusees)
{
  const FormatPage formats[] = {{0, 1000, 10, Mesure},
                                {1000, -1, 10, Mesure},
                                {1000, 1000, -1, Mesure},
                                {1000, std::numeric_limits<double>::quiet_NaN(), 10, Mesure}};
  for (const FormatPage& format : formats) {
    auto mise = MiseEnPage::Calculer(TableauNumerote(1, 2), "", format);
    ASSERT_FALSE(mise.ok());
    EXPECT_FALSE(mise.erreur().message.empty());
  }
  EXPECT_FALSE(MiseEnPage::Calculer(TableauNumerote(0, 2), "", Format).ok());
}

} // namespace
} // namespace oblitrix
