// SPDX-License-Identifier: GPL-3.0-or-later
#include "stock/LecteurCsv.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace oblitrix {
namespace {

// One table row: the text to split, its separator, the fields expected in each record and the line
// number each record should report as its first.
struct CasDecoupage
{
  const char* nom;
  std::string texte;
  char separateur;
  std::vector<std::vector<std::string>> champs;
  std::vector<int> lignes;
};

TEST(LecteurCsvTest, DecoupeLesEnregistrementsCommeLesTableurs)
{
  const CasDecoupage cas[] = {
      {"PointVirgule", "a;b\r\nc;d\r\n", ';', {{"a", "b"}, {"c", "d"}}, {1, 2}},
      {"FinDeLigneLf", "a,b\nc,d", ',', {{"a", "b"}, {"c", "d"}}, {1, 2}},
      {"SeparateurEntreGuillemets", "\"1,50\",x\n", ',', {{"1,50", "x"}}, {1}},
      {"GuillemetDouble", "\"dit \"\"oui\"\"\";2\n", ';', {{"dit \"oui\"", "2"}}, {1}},
      {"FinDeLigneEntreGuillemets",
       "\"deux\r\nlignes\";1\r\nx;2\r\n",
       ';',
       {{"deux\r\nlignes", "1"}, {"x", "2"}},
       {1, 3}},
      {"ChampsVidesEnFin", "1;;;\r\n", ';', {{"1", "", "", ""}}, {1}},
      {"LigneVide", "a\r\n\r\nb\r\n", ';', {{"a"}, {""}, {"b"}}, {1, 2, 3}},
  };
  for (const CasDecoupage& c : cas) {
    SCOPED_TRACE(c.nom);
    const std::vector<EnregistrementCsv> lus = LecteurCsv::Decouper(c.texte, c.separateur);
    ASSERT_EQ(lus.size(), c.champs.size());
    for (std::size_t i = 0; i < lus.size(); ++i) {
      EXPECT_EQ(lus[i].champs, c.champs[i]);
      EXPECT_EQ(lus[i].ligne, c.lignes[i]);
      EXPECT_FALSE(lus[i].guillemetOuvert);
    }
  }
}

TEST(LecteurCsvTest, GuillemetJamaisFermeEstSignale)
{
  const std::vector<EnregistrementCsv> lus = LecteurCsv::Decouper("a;b\n\"1;2\n3;4\n", ';');
  ASSERT_EQ(lus.size(), 2u);
  EXPECT_FALSE(lus[0].guillemetOuvert);
  EXPECT_TRUE(lus[1].guillemetOuvert);
  EXPECT_EQ(lus[1].ligne, 2);
}

TEST(LecteurCsvTest, ChampEcritSeRelitALIdentique)
{
  // The ";x" after each written field checks that a quoted value such as "a;b" or one with a line
  // break ends where it should. Only then does the reader see exactly two fields. The empty string
  // is included.
  for (const std::string texte : {"simple", "1,50", "a;b", "dit \"oui\"", "deux\nlignes", ""}) {
    SCOPED_TRACE(texte);
    const std::string ligne = LecteurCsv::Champ(texte, ';') + ";x";
    const std::vector<EnregistrementCsv> lus = LecteurCsv::Decouper(ligne + "\r\n", ';');
    ASSERT_EQ(lus.size(), 1u);
    ASSERT_EQ(lus[0].champs.size(), 2u);
    EXPECT_EQ(lus[0].champs[0], texte);
  }
}

} // namespace
} // namespace oblitrix
