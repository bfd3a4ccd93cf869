// SPDX-License-Identifier: GPL-3.0-or-later
#include "tariffs/CodesPermanents.h"

#include "base/Nombres.h"

#include <gtest/gtest.h>

namespace oblitrix {
namespace {

// Rapide: weights 20 to 3000, column c of row r priced c * 10 + r (1,01 for 20 g France…).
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

struct CasCode
{
  const char* code;
  double valeur;
};

class ValeurDuCodeCas : public ::testing::TestWithParam<CasCode>
{
};

TEST_P(ValeurDuCodeCas, LitLaBonneCellule)
{
  const Tarifs tarifs = tarifsDEssai();
  Avertissements avertissements;
  EXPECT_DOUBLE_EQ(ValeurDuCode(GetParam().code, tarifs, avertissements), GetParam().valeur);
  EXPECT_TRUE(avertissements.empty());
}

INSTANTIATE_TEST_SUITE_P(Cas, ValeurDuCodeCas,
                         ::testing::Values(CasCode{"[20PF]", 1.01}, CasCode{"[50PF]", 1.02},
                                           CasCode{"[250PF]", 1.04}, CasCode{"20PF", 1.01},
                                           CasCode{"[20P]", 1.01}, CasCode{"20EF", 101.01},
                                           CasCode{"20E", 101.01}, CasCode{"20VF", 201.01},
                                           CasCode{"50VF", 201.02}, CasCode{"20PE", 2.01},
                                           CasCode{"20PM", 3.01}, CasCode{"20PO", 4.01},
                                           CasCode{"[30PF]", 1.01}, CasCode{"[5000PF]", 1.08},
                                           CasCode{"[100PF]", 1.03}));

TEST(ValeurDuCode, PoidsSousToutesLesLignesLitLaLigneDesTitres)
{
  Tarifs tarifs = tarifsDEssai();
  Avertissements avertissements;
  EXPECT_EQ(ValeurDuCode("[10PF]", tarifs, avertissements), 0.0); // "" heading of column 1
  tarifs.GrilleLettreR.fixerCellule(0, 1, "7,5");
  EXPECT_EQ(ValeurDuCode("[10PF]", tarifs, avertissements), 7.5);
  EXPECT_TRUE(avertissements.empty());
}

TEST(ValeurDuCode, LignesVidesEnFinDeTableauIgnorees)
{
  Tarifs tarifs = tarifsDEssai();
  tarifs.GrilleLettreR.agrandir(12, 5);
  Avertissements avertissements;
  EXPECT_DOUBLE_EQ(ValeurDuCode("[5000PF]", tarifs, avertissements), 1.08);
  EXPECT_DOUBLE_EQ(ValeurDuCode("[50PF]", tarifs, avertissements), 1.02);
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
  tarifs.GrilleLettreR.fixerCellule(1, 1, "3,47");
  EXPECT_DOUBLE_EQ(ValeurDuCode("[20PF]", tarifs, avertissements), 3.47);
}

TEST(CodesPermanents, RecherchesParLibelleEtParCode)
{
  EXPECT_EQ(CodeDuLibelle("20g prioritaire"), "20PF");
  EXPECT_EQ(CodeDuLibelle("250g prioritaire"), "250PF");
  EXPECT_EQ(CodeDuLibelle("20G prioritaire"), "");
  EXPECT_EQ(CodeDuLibelle(""), "");
  EXPECT_EQ(LibelleDuCode("[20PF]"), "20g prioritaire");
  EXPECT_EQ(LibelleDuCode("[20EF]"), "20g economique");
  EXPECT_EQ(LibelleDuCode("20PF"), "");
  EXPECT_EQ(LibelleDuCode("[20pf]"), "");
}

TEST(CodesPermanents, ListeDeDixEntreesVideDAbord)
{
  const std::vector<std::string> liste = RemplirListePermanents();
  ASSERT_EQ(liste.size(), 10u);
  EXPECT_EQ(liste[0], "");
  for (int i = 0; i < NombrePermanents; ++i) {
    EXPECT_EQ(liste[static_cast<std::size_t>(i) + 1],
              CodesPermanents()[static_cast<std::size_t>(i)].libelle);
    EXPECT_EQ(CodeDuLibelle(liste[static_cast<std::size_t>(i) + 1]),
              CodesPermanents()[static_cast<std::size_t>(i)].code);
  }
  EXPECT_EQ(liste[1], "20g economique");
  EXPECT_EQ(liste[9], "250g prioritaire");
}

} // namespace
} // namespace oblitrix
