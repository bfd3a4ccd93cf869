// SPDX-License-Identifier: GPL-3.0-or-later
#include "tariffs/AncienneteTarifs.h"

#include "base/DateCivile.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace oblitrix {
namespace {

struct CasDate
{
  const char* texte;
  std::optional<DateCivile> date;
};

class LireDateCivileCas : public ::testing::TestWithParam<CasDate>
{
};

TEST_P(LireDateCivileCas, LitLaPremiereDateValide)
{
  EXPECT_EQ(LireDateCivile(GetParam().texte), GetParam().date) << GetParam().texte;
}

INSTANTIATE_TEST_SUITE_P(
    Cas, LireDateCivileCas,
    ::testing::Values(CasDate{"Tarifs La Poste au 1er janvier 2026", DateCivile{2026, 1, 1}},
                      CasDate{"tarifs au 15 Mars 2027", DateCivile{2027, 3, 15}},
                      CasDate{"Tarifs du 1er août 2026", DateCivile{2026, 8, 1}},
                      CasDate{"1ER FEVRIER 2028", DateCivile{2028, 2, 1}},
                      CasDate{"29 février 2028", DateCivile{2028, 2, 29}},
                      CasDate{"Tarifs au 01/07/2026", DateCivile{2026, 7, 1}},
                      CasDate{"29 février 2027", std::nullopt},
                      CasDate{"32 janvier 2026", std::nullopt}, CasDate{"31/02/2026", std::nullopt},
                      CasDate{"Tarifs 2026", std::nullopt},
                      CasDate{"1er janvier 20261", std::nullopt},
                      CasDate{"Tarifs maison", std::nullopt}, CasDate{"", std::nullopt}));

TEST(DateCivile, DateIsoExacte)
{
  const CasDate cas[] = {
      {"2027-01-01", DateCivile{2027, 1, 1}}, {"2028-02-29", DateCivile{2028, 2, 29}},
      {"2027-02-29", std::nullopt}, // not a leap year
      {"2027-13-01", std::nullopt},           {"2027-1-01", std::nullopt},
      {"2027-01-01 ", std::nullopt},          {"+027-01-01", std::nullopt},
      {"2027/01/01", std::nullopt},           {"", std::nullopt},
  };
  for (const CasDate& c : cas) {
    EXPECT_EQ(LireDateIso(c.texte), c.date) << c.texte;
  }
}

TEST(DateCivile, TexteCommeLesLignesDeDate)
{
  EXPECT_EQ(TexteDateCivile({2027, 1, 1}), "1er janvier 2027");
  EXPECT_EQ(TexteDateCivile({2027, 3, 15}), "15 mars 2027");
  EXPECT_EQ(TexteDateCivile({2027, 12, 31}), "31 décembre 2027");
  EXPECT_EQ(LireDateCivile(TexteDateCivile({2026, 8, 1})), (DateCivile{2026, 8, 1}));
}

struct CasAnciennete
{
  const char* datetarif;
  DateCivile aujourdhui;
  std::optional<int> annee;
};

class AncienneteCas : public ::testing::TestWithParam<CasAnciennete>
{
};

TEST_P(AncienneteCas, AncienneDesLePremierJanvierSuivant)
{
  const CasAnciennete& c = GetParam();
  EXPECT_EQ(AnneeDesTarifsAnciens(c.datetarif, c.aujourdhui), c.annee)
      << c.datetarif << " le " << TexteDateCivile(c.aujourdhui);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, AncienneteCas,
    ::testing::Values(
        CasAnciennete{"Tarifs La Poste au 1er janvier 2026", {2026, 1, 1}, std::nullopt},
        CasAnciennete{"Tarifs La Poste au 1er janvier 2026", {2026, 12, 31}, std::nullopt},
        CasAnciennete{"Tarifs La Poste au 1er janvier 2026", {2027, 1, 1}, 2026},
        CasAnciennete{"Tarifs La Poste au 1er janvier 2026", {2029, 6, 15}, 2026},
        // A change in the middle of a year still ends at the next 1 January.
        CasAnciennete{"Tarifs au 1er juillet 2025", {2025, 12, 31}, std::nullopt},
        CasAnciennete{"Tarifs au 1er juillet 2025", {2026, 1, 1}, 2025},
        // Dated in the future (prepared in advance): not old.
        CasAnciennete{"Tarifs La Poste au 1er janvier 2027", {2026, 12, 15}, std::nullopt},
        // A date that cannot be read is unknown: no warning.
        CasAnciennete{"Tarifs maison", {2040, 1, 1}, std::nullopt},
        CasAnciennete{"", {2040, 1, 1}, std::nullopt}));

TEST(AncienneteTarifs, Message)
{
  EXPECT_EQ(MessageTarifsAnciens(2026), "Ces tarifs datent de 2026 : vérifiez les prix en vigueur");
}

} // namespace
} // namespace oblitrix
