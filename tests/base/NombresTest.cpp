// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Nombres.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <limits>

#include "support/LocaleFrancaise.h"

namespace oblitrix {
namespace {

TEST(ValeurNumerique, LitLeNombreDeTete)
{
  const struct
  {
    const char* texte;
    double attendu;
  } cas[] = {
      {"0,85", 0.85}, {"0.85", 0.85}, {"1 250", 1250}, {"12 g", 12},     {"2,5e", 2.5},
      {"-3", -3},     {"1.2.3", 1.2}, {"abc", 0},      {"", 0},          {"  7\t", 7},
      {"1e3", 13},    {"E5", 5},      {"- 4", -4},     {".5", 0.5},      {"+2", 2},
      {"--3", 0},     {"-", 0},       {"5.", 5},       {"1,234", 1.234}, {"20\n5", 205},
  };
  for (const auto& c : cas) {
    EXPECT_DOUBLE_EQ(ValeurNumerique(c.texte), c.attendu) << '"' << c.texte << '"';
  }
}

TEST(ValeurNumerique, UnNombreDemesureResteFini)
{
  const double v = ValeurNumerique(std::string(400, '9'));
  EXPECT_TRUE(std::isfinite(v) && v > 1e300);
}

TEST(FormatDeuxDecimales, ArrondiLesDemisLoinDeZeroSurLaValeurVisible)
{
  const struct
  {
    double valeur;
    const char* attendu;
  } cas[] = {
      {0.125, "0,13"},
      {2.675, "2,68"},
      {1.005, "1,01"},
      {-0.125, "-0,13"},
      {1.235, "1,24"},
      {1.234, "1,23"},
      {0, "0,00"},
      {50, "50,00"},
      {0.001, "0,00"},
      {-0.001, "0,00"},
      {9.995, "10,00"},
      {1234567.891, "1234567,89"},
      {-0.15, "-0,15"},
      {1.4, "1,40"},
      // The double below 1,015 is a half cent only as seen: 101,49999999999999 cents.
      {1.015, "1,02"},
      {-1.015, "-1,02"},
      {999999999.995, "1000000000,00"},
      {1000000000.125, "1000000000,13"},
      {1e15, "1000000000000000,00"},
      {-0.004, "0,00"},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(FormatDeuxDecimales(c.valeur), c.attendu) << c.valeur;
  }
  EXPECT_EQ(FormatDeuxDecimales(0.53, '.'), "0.53");
}

TEST(TexteDecimal, DonneLaFormeLaPlusCourte)
{
  const struct
  {
    double valeur;
    const char* attendu;
  } cas[] = {
      {50, "50"},           {20.5, "20,5"},
      {0.6, "0,6"},         {0, "0"},
      {-2.25, "-2,25"},     {1e20, "100000000000000000000"},
      {0.1 + 0.2, "0,3"},   {1.0 / 3, "0,333333333333333"},
      {0.00001, "0,00001"},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(TexteDecimal(c.valeur), c.attendu) << c.valeur;
  }
  EXPECT_EQ(TexteDecimal(0.2, '.'), "0.2");
}

// Under fr_FR the C library reads and writes numbers with a comma: the program's numbers
// must not follow it, or "3.47" reads as 3 and a stock rewritten at closing loses its cents.
TEST(Nombres, IndependantsDeLaLocaleDeLaBibliothequeC)
{
  test::LocaleFrancaise francaise;
  if (!francaise.disponible()) {
    GTEST_SKIP() << "locale fr_FR.UTF-8 absente (scripts/setup la génère)";
  }
  char temoin[16];
  std::snprintf(temoin, sizeof temoin, "%.2f", 1.5);
  ASSERT_STREQ(temoin, "1,50") << "la locale française n'est pas active";

  const struct
  {
    const char* texte;
    double attendu;
  } lectures[] = {{"3.47", 3.47}, {"3,47", 3.47}, {"1.16", 1.16}, {"-2.25", -2.25}, {".5", 0.5}};
  for (const auto& c : lectures) {
    EXPECT_DOUBLE_EQ(ValeurNumerique(c.texte), c.attendu) << c.texte;
  }
  EXPECT_EQ(FormatDeuxDecimales(3.47), "3,47");
  EXPECT_EQ(FormatDeuxDecimales(1.16, '.'), "1.16");
  EXPECT_EQ(FormatDeuxDecimales(2.675), "2,68");
  EXPECT_EQ(TexteDecimal(0.58, '.'), "0.58");
  EXPECT_EQ(TexteDecimal(1e-5), "0,00001");
  EXPECT_EQ(TexteDecimal(1e20), "100000000000000000000");
  EXPECT_DOUBLE_EQ(ArrondiDeuxDecimalesPair(0.135), 0.14);
  EXPECT_DOUBLE_EQ(ArrondiDeuxDecimalesPair(1.16), 1.16);
}

TEST(Arrondis, EntiersEtDeuxDecimales)
{
  EXPECT_EQ(ArrondiPair(20.5), 20);
  EXPECT_EQ(ArrondiPair(21.5), 22);
  EXPECT_EQ(ArrondiPair(20.6), 21);
  EXPECT_EQ(ArrondiPair(-2.5), -2);
  EXPECT_EQ(ArrondiInferieur(2.7), 2);
  EXPECT_EQ(ArrondiInferieur(-2.5), -3);
  EXPECT_DOUBLE_EQ(ArrondiDeuxDecimalesPair(0.125), 0.12);
  EXPECT_DOUBLE_EQ(ArrondiDeuxDecimalesPair(0.135), 0.14);
  EXPECT_DOUBLE_EQ(ArrondiDeuxDecimalesPair(0.58 - 3 * (1 / FrancsParEuro)), 0.12);
  EXPECT_DOUBLE_EQ(ArrondiDeuxDecimalesPair(-0.125), -0.12);
  EXPECT_EQ(ArrondiDeuxDecimalesPair(1.015), 1.02);
  EXPECT_EQ(ArrondiDeuxDecimalesPair(1.025), 1.02);
  EXPECT_EQ(ArrondiDeuxDecimalesPair(3.47 - 1.16), 2.31);
  EXPECT_FALSE(std::signbit(ArrondiDeuxDecimalesPair(-0.001))) << "zéro sans signe, comme lu";
  EXPECT_EQ(ValeurDeuxDecimales(1.015), 1.02);
  EXPECT_EQ(ValeurDeuxDecimales(-2.675), -2.68);
  EXPECT_EQ(ValeurDeuxDecimales(1e15 + 0.3), 1e15);
}

TEST(Arrondis, EntierSatureBorneLesValeurs)
{
  EXPECT_EQ(EntierSature<std::int16_t>(40000), 32767);
  EXPECT_EQ(EntierSature<std::int16_t>(-40000), -32768);
  EXPECT_EQ(EntierSature<std::int32_t>(1e300), 2147483647);
  EXPECT_EQ(EntierSature<std::int32_t>(12), 12);
}

TEST(SommeSaturee, TenueAuxBornesDuType)
{
  constexpr long long max = std::numeric_limits<long long>::max();
  constexpr long long min = std::numeric_limits<long long>::min();
  EXPECT_EQ(SommeSaturee(2LL, 3LL), 5);
  EXPECT_EQ(SommeSaturee(max, 10LL), max);
  EXPECT_EQ(SommeSaturee(min, -10LL), min);
  EXPECT_EQ(SommeSaturee(max, -1LL), max - 1);
}

} // namespace
} // namespace oblitrix
