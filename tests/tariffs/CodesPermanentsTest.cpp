// SPDX-License-Identifier: GPL-3.0-or-later
#include "tariffs/CodesPermanents.h"

#include "base/Nombres.h"

#include <gtest/gtest.h>
#include <set>

namespace oblitrix {
namespace {

// Rapide, économique and verte: weights 20 to 3000, column c of row r priced base + c + r / 100
// (Rapide 1,01 for 20 g France, économique 101,01, verte 201,01).
Tarifs tarifsDEssai()
{
  Tarifs t;
  const int poids[] = {20, 50, 100, 250, 500, 1000, 2000, 3000};
  for (TableauTarifs* tableau : {&t.GrilleLettreR, &t.GrilleLettreE, &t.GrilleLettreV}) {
    const double base = tableau == &t.GrilleLettreR ? 0 : tableau == &t.GrilleLettreE ? 100 : 200;
    tableau->fixerCellule(0, 0, "Poids");
    for (int r = 1; r <= 8; ++r) {
      tableau->fixerCellule(r, 0, std::to_string(poids[r - 1]));
      for (int c = 1; c <= 4; ++c) {
        tableau->fixerCellule(r, c, FormatDeuxDecimales(base + c + r / 100.0));
      }
    }
  }
  return t;
}

// The letter brackets since 2016 (20, 100, 250 g), Lettre verte 1,52 / 3,10 / 5,24, Services
// Plus 3,47 / 4,57 / 5,78, international 2,25 / 4,85 / 11,65, no Ecopli.
Tarifs tarifsSansTrancheDe50()
{
  Tarifs t;
  const char* lignes[][5] = {{"20", "3,47", "2,25", "2,25", "3,47"},
                             {"100", "4,57", "4,85", "4,85", "4,57"},
                             {"250", "5,78", "11,65", "11,65", "0,00"}};
  const char* vertes[] = {"1,52", "3,10", "5,24"};
  for (int r = 1; r <= 3; ++r) {
    for (int c = 0; c < 5; ++c) {
      t.GrilleLettreR.fixerCellule(r, c, lignes[r - 1][c]);
    }
    t.GrilleLettreV.fixerCellule(r, 0, lignes[r - 1][0]);
    t.GrilleLettreV.fixerCellule(r, 1, vertes[r - 1]);
    t.GrilleLettreV.fixerCellule(r, 4, vertes[r - 1]);
    t.GrilleLettreE.fixerCellule(r, 0, lignes[r - 1][0]);
    t.GrilleLettreE.fixerCellule(r, 1, "0,00");
  }
  return t;
}

struct CasCode
{
  const char* code;
  double valeur;
};

class ValeurDuCodeCas : public ::testing::TestWithParam<CasCode>
{
};

TEST_P(ValeurDuCodeCas, LitLaCaseDeSonServiceDansLaTrancheQuiContientSonPoids)
{
  const Tarifs tarifs = tarifsDEssai();
  Avertissements avertissements;
  EXPECT_DOUBLE_EQ(ValeurDuCode(GetParam().code, tarifs, avertissements), GetParam().valeur);
  EXPECT_TRUE(avertissements.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cas, ValeurDuCodeCas,
    ::testing::Values(
        // Red stamps are taken as Lettre verte of their weight.
        CasCode{"[20PF]", 201.01}, CasCode{"20PF", 201.01}, CasCode{"[20P]", 201.01},
        CasCode{"[50PF]", 201.02}, CasCode{"[100PF]", 201.03}, CasCode{"[250PF]", 201.04},
        CasCode{"20PO", 204.01},
        // A weight between two rows takes the bracket that holds it, not the row below.
        CasCode{"[30PF]", 201.02}, CasCode{"[60VF]", 201.03},
        // Below every row the first bracket holds it; above every row the heaviest is read.
        CasCode{"[10PF]", 201.01}, CasCode{"[5000PF]", 201.08},
        // Green, grey with an Ecopli price, Europe and Monde, turquoise and violet.
        CasCode{"20VF", 201.01}, CasCode{"50VF", 201.02}, CasCode{"20EF", 101.01},
        CasCode{"20E", 101.01}, CasCode{"20PE", 2.01}, CasCode{"20PM", 3.01}, CasCode{"20SP", 1.01},
        CasCode{"20LI", 2.01}));

TEST(ValeurDuCode, CinquanteGrammesPrendLaTrancheDeCentSansLigneDeCinquante)
{
  const Tarifs tarifs = tarifsSansTrancheDe50();
  Avertissements avertissements;
  EXPECT_DOUBLE_EQ(ValeurDuCode("[50VF]", tarifs, avertissements), 3.10);
  EXPECT_DOUBLE_EQ(ValeurDuCode("[50PF]", tarifs, avertissements), 3.10);
  EXPECT_DOUBLE_EQ(ValeurDuCode("[20PF]", tarifs, avertissements), 1.52);
  EXPECT_DOUBLE_EQ(ValeurDuCode("[20SP]", tarifs, avertissements), 3.47);
  EXPECT_DOUBLE_EQ(ValeurDuCode("[20LI]", tarifs, avertissements), 2.25);
  EXPECT_TRUE(avertissements.empty());
}

TEST(ValeurDuCode, TimbreGrisSansPrixEcopliJamaisNulNiPlusCherQuUneLettreVerte)
{
  Tarifs tarifs = tarifsSansTrancheDe50();
  Avertissements avertissements;
  EXPECT_DOUBLE_EQ(ValeurDuCode("[20EF]", tarifs, avertissements), ValeurTimbreGris);
  EXPECT_DOUBLE_EQ(ValeurTimbreGris, 1.05);
  // Never above the Lettre verte of its weight…
  tarifs.GrilleLettreV.fixerCellule(1, 1, "0,90");
  EXPECT_DOUBLE_EQ(ValeurDuCode("[20EF]", tarifs, avertissements), 0.90);
  // …and never 0, even without a Lettre verte price.
  tarifs.GrilleLettreV.fixerCellule(1, 1, "0,00");
  EXPECT_DOUBLE_EQ(ValeurDuCode("[20EF]", tarifs, avertissements), ValeurTimbreGris);
  // An Ecopli price in the tariffs is the grey stamp's price.
  tarifs.GrilleLettreE.fixerCellule(1, 1, "1,14");
  EXPECT_DOUBLE_EQ(ValeurDuCode("[20EF]", tarifs, avertissements), 1.14);
  EXPECT_TRUE(avertissements.empty());
}

TEST(ValeurDuCode, LignesVidesEnFinDeTableauIgnorees)
{
  Tarifs tarifs = tarifsDEssai();
  tarifs.GrilleLettreV.agrandir(12, 5);
  Avertissements avertissements;
  EXPECT_DOUBLE_EQ(ValeurDuCode("[5000PF]", tarifs, avertissements), 201.08);
  EXPECT_DOUBLE_EQ(ValeurDuCode("[50PF]", tarifs, avertissements), 201.02);
}

TEST(ValeurDuCode, ServiceInconnuAvertitEtVautZero)
{
  const Tarifs tarifs = tarifsDEssai();
  Avertissements avertissements;
  EXPECT_EQ(ValeurDuCode("[20XY]", tarifs, avertissements), 0.0);
  ASSERT_EQ(avertissements.size(), 1u);
  EXPECT_EQ(avertissements[0], "Code erreur XY");
}

TEST(ValeurDuCode, CodeDeMoinsDeDeuxCaracteresVautZeroSansMessage)
{
  const Tarifs tarifs = tarifsDEssai();
  Avertissements avertissements;
  for (const char* code : {"", "[]", "P", "[P]", "[[5]]"}) {
    EXPECT_EQ(ValeurDuCode(code, tarifs, avertissements), 0.0) << code;
  }
  EXPECT_TRUE(avertissements.empty());
}

TEST(ValeurDuCode, SuitLesCellulesModifieesEnMemoire)
{
  Tarifs tarifs = tarifsDEssai();
  Avertissements avertissements;
  tarifs.GrilleLettreV.fixerCellule(1, 1, "1,70");
  EXPECT_DOUBLE_EQ(ValeurDuCode("[20PF]", tarifs, avertissements), 1.70);
  EXPECT_DOUBLE_EQ(ValeurDuCode("[20VF]", tarifs, avertissements), 1.70);
}

TEST(CodesPermanents, LesNeufPremiersGardentLeursCodesEtLeursLibelles)
{
  // Older stock files hold these exact codes and labels.
  const char* premiers[][2] = {
      {"20EF", "20g economique"},        {"20VF", "20g vert"},
      {"20PF", "20g prioritaire"},       {"20PE", "20g prioritaire Europe"},
      {"20PM", "20g prioritaire Monde"}, {"50VF", "50g vert"},
      {"50PF", "50g prioritaire"},       {"100PF", "100g prioritaire"},
      {"250PF", "250g prioritaire"}};
  for (std::size_t i = 0; i < std::size(premiers); ++i) {
    EXPECT_EQ(CodesPermanents()[i].code, premiers[i][0]);
    EXPECT_EQ(CodesPermanents()[i].libelle, premiers[i][1]);
  }
  EXPECT_EQ(CodeDuLibelle("20g services plus"), "20SP");
  EXPECT_EQ(CodeDuLibelle("20g internationale"), "20LI");
  std::set<std::string_view> codes;
  std::set<std::string_view> libelles;
  for (const CodePermanent& c : CodesPermanents()) {
    codes.insert(c.code);
    libelles.insert(c.libelle);
  }
  EXPECT_EQ(codes.size(), static_cast<std::size_t>(NombrePermanents));
  EXPECT_EQ(libelles.size(), static_cast<std::size_t>(NombrePermanents));
}

TEST(CodesPermanents, RecherchesParLibelleEtParCode)
{
  EXPECT_EQ(CodeDuLibelle("20g prioritaire"), "20PF");
  EXPECT_EQ(CodeDuLibelle("250g prioritaire"), "250PF");
  EXPECT_EQ(CodeDuLibelle("20G prioritaire"), "");
  EXPECT_EQ(CodeDuLibelle("20g prioritaire (rouge)"), "");
  EXPECT_EQ(CodeDuLibelle(""), "");
  EXPECT_EQ(LibelleDuCode("[20PF]"), "20g prioritaire");
  EXPECT_EQ(LibelleDuCode("[20EF]"), "20g economique");
  EXPECT_EQ(LibelleDuCode("[20LI]"), "20g internationale");
  EXPECT_EQ(LibelleDuCode("20PF"), "");
  EXPECT_EQ(LibelleDuCode("[20pf]"), "");
}

TEST(CodesPermanents, LibelleReconnuAvecOuSansAccentsNiCouleur)
{
  const struct
  {
    const char* texte;
    const char* libelle;
  } cas[] = {
      {"20g economique", "20g economique"},
      {"20g économique", "20g economique"},
      {"20G ÉCONOMIQUE", "20g economique"},
      {"20g economique (gris)", "20g economique"},
      {"20g prioritaire (rouge)", "20g prioritaire"},
      {"  20 g   prioritaire ", "20g prioritaire"},
      {"20g prioritaire rouge", "20g prioritaire"},
      {"20g services plus (turquoise)", "20g services plus"},
      {"20g Internationale (violet)", "20g internationale"},
      {"20g vert", "20g vert"},
      {"20g prioritaire Europe", "20g prioritaire Europe"},
      // Another kind's colour, a partial label or a word more is no kind.
      {"20g prioritaire (gris)", ""},
      {"20g vert (vert)", ""},
      {"20g prio", ""},
      {"20g vert pale", ""},
      {"2 0g vert", ""},
      {"", ""},
      {"(rouge)", ""},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(LibelleReconnu(c.texte), c.libelle) << c.texte;
  }
}

TEST(CodesPermanents, LibelleAfficheAvecLaCouleurDuTimbre)
{
  EXPECT_EQ(LibelleAffiche("20g prioritaire"), "20g prioritaire (rouge)");
  EXPECT_EQ(LibelleAffiche("250g prioritaire"), "250g prioritaire (rouge)");
  EXPECT_EQ(LibelleAffiche("20g economique"), "20g economique (gris)");
  EXPECT_EQ(LibelleAffiche("20g services plus"), "20g services plus (turquoise)");
  EXPECT_EQ(LibelleAffiche("20g internationale"), "20g internationale (violet)");
  EXPECT_EQ(LibelleAffiche("20g vert"), "20g vert");
  EXPECT_EQ(LibelleAffiche("autre"), "autre");
  EXPECT_EQ(LibelleAffiche(""), "");
  // What is shown reads back as the stored label.
  for (const CodePermanent& c : CodesPermanents()) {
    EXPECT_EQ(LibelleReconnu(LibelleAffiche(c.libelle)), c.libelle);
  }
}

TEST(CodesPermanents, ExplicationDeLaValeur)
{
  Tarifs tarifs = tarifsSansTrancheDe50();
  const struct
  {
    const char* libelle;
    const char* texte;
  } cas[] = {
      {"20g prioritaire",
       "Timbre rouge sans valeur : La Poste l'accepte comme une Lettre verte de 20 g, soit "
       "1,52 €"},
      {"50g prioritaire",
       "Timbre rouge sans valeur : La Poste l'accepte comme une Lettre verte de 50 g, soit "
       "3,10 € (tarif jusqu'à 100 g)"},
      {"50g vert",
       "Timbre vert sans valeur : il affranchit une Lettre verte de 50 g, soit 3,10 € (tarif "
       "jusqu'à 100 g)"},
      {"20g services plus",
       "Timbre turquoise sans valeur : il affranchit une Lettre Services Plus de 20 g, soit "
       "3,47 €"},
      {"20g internationale",
       "Timbre violet sans valeur : il affranchit une lettre internationale de 20 g, soit 2,25 €"},
      {"20g prioritaire Monde",
       "Timbre Monde sans valeur : La Poste l'accepte comme une lettre internationale de 20 g, "
       "soit 2,25 €"},
      {"20g economique",
       "Timbre gris sans valeur : l'Ecopli n'est plus vendu depuis 2023 et La Poste ne publie "
       "pas ce que vaut ce timbre ; il compte prudemment pour 1,05 €"},
      {"250g prioritaire",
       "Timbre rouge sans valeur : La Poste l'accepte comme une Lettre verte de 250 g, soit "
       "5,24 €"},
      {"autre", ""},
      {"", ""},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(ExplicationDuLibelle(c.libelle, tarifs), c.texte) << c.libelle;
  }
  // A bracket without price says so; a weight beyond the tables names the bracket read.
  tarifs.GrilleLettreV.fixerCellule(1, 1, "0,00");
  EXPECT_EQ(ExplicationDuLibelle("20g vert", tarifs),
            "Timbre vert sans valeur : les tarifs n'ont aucun prix pour une Lettre verte de 20 g "
            "; il compte pour 0,00 €");
  tarifs.GrilleLettreV.fixerCellule(3, 0, "200");
  EXPECT_EQ(ExplicationDuLibelle("250g prioritaire", tarifs),
            "Timbre rouge sans valeur : La Poste l'accepte comme une Lettre verte de 250 g, soit "
            "5,24 € (prix de la tranche la plus lourde, 200 g)");
}

TEST(CodesPermanents, ListeVideDAbordPuisLesLibellesDansLOrdre)
{
  const std::vector<std::string> liste = RemplirListePermanents();
  ASSERT_EQ(liste.size(), static_cast<std::size_t>(NombrePermanents) + 1);
  EXPECT_EQ(liste[0], "");
  for (int i = 0; i < NombrePermanents; ++i) {
    EXPECT_EQ(liste[static_cast<std::size_t>(i) + 1],
              CodesPermanents()[static_cast<std::size_t>(i)].libelle);
    EXPECT_EQ(CodeDuLibelle(liste[static_cast<std::size_t>(i) + 1]),
              CodesPermanents()[static_cast<std::size_t>(i)].code);
  }
  EXPECT_EQ(liste[1], "20g economique");
  EXPECT_EQ(liste[9], "250g prioritaire");
  EXPECT_EQ(liste[11], "20g internationale");
}

} // namespace
} // namespace oblitrix
