// SPDX-License-Identifier: GPL-3.0-or-later
#include "tariffs/PoidsSaisi.h"

#include <gtest/gtest.h>

namespace oblitrix {
namespace {

TEST(PoidsSaisi, CeQuUnUtilisateurFrancaisEcrit)
{
  struct Cas
  {
    const char* texte;
    double grammes;
  };
  const Cas cas[] = {
      {"250", 250},
      {"250 g", 250},
      {"250g", 250},
      {" 250 G ", 250},
      {"20,5", 20.5},
      {"20.5", 20.5},
      {"20,", 20}, // on the way to "20,5"
      {"1 kg", 1000},
      {"1kg", 1000},
      {"1,5 kg", 1500},
      {"0,25 Kg", 250},
      {"2 kilos", 2000},
      {"1 kilogramme", 1000},
      {"300 grammes", 300},
      {"300 gr", 300},
      {"1 500", 1500},
      {"1 500 g", 1500},
      {"1\xC2\xA0"
       "500 g",
       1500}, // no-break space
      {"1\xE2\x80\xAF"
       "500,5 g",
       1500.5}, // narrow no-break space
      {"12 345 678", 12345678},
      {"0,5", 0.5},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.texte);
    const PoidsSaisi poids = PoidsSaisi::Lire(c.texte);
    ASSERT_EQ(poids.etat, PoidsSaisi::Etat::Lu) << poids.message;
    EXPECT_DOUBLE_EQ(poids.grammes, c.grammes);
    EXPECT_EQ(poids.message, "");
  }
}

// Nothing is read up to its first odd character: the whole text is a weight or is refused.
TEST(PoidsSaisi, LeResteEstRefuseEnEntier)
{
  for (const char* texte :
       {"1e3",      "abc",  "-5",     "+5",   "2 kg 300", "1 1,5600 kg", "1 1,5600", "12 34",
        "1234 567", "1 50", "20 g 5", "kg",   ",5",       "20,5,3",      "1.2.3",    "20 lb",
        "20 mg",    "deux", "5 %",    "10/2", "1.500",    "12.345 g"}) {
    SCOPED_TRACE(texte);
    const PoidsSaisi poids = PoidsSaisi::Lire(texte);
    EXPECT_EQ(poids.etat, PoidsSaisi::Etat::Refuse);
    EXPECT_EQ(poids.grammes, 0);
    EXPECT_NE(poids.message.find(std::string("« ") + texte + " »"), std::string::npos)
        << poids.message;
  }
  EXPECT_EQ(PoidsSaisi::Lire("1e3").message,
            "« 1e3 » n'est pas un poids : écrivez par exemple 250, 250 g, 1 500 g ou 1,5 kg.");
  // A point before three digits is how some write thousands: asked, not guessed.
  EXPECT_EQ(PoidsSaisi::Lire("1.500").message,
            "« 1.500 » peut se lire de deux façons : écrivez 1 500 ou 1,500.");
  EXPECT_EQ(PoidsSaisi::Lire("1.5").etat, PoidsSaisi::Etat::Lu);
  EXPECT_EQ(PoidsSaisi::Lire("1.500 kg").etat, PoidsSaisi::Etat::Refuse);
}

TEST(PoidsSaisi, ZeroVideEtTexteLong)
{
  const PoidsSaisi zero = PoidsSaisi::Lire("0");
  EXPECT_EQ(zero.etat, PoidsSaisi::Etat::Refuse);
  EXPECT_EQ(zero.message, "Le poids doit être plus grand que 0 g.");
  EXPECT_EQ(PoidsSaisi::Lire("0,0 kg").etat, PoidsSaisi::Etat::Refuse);

  for (const char* vide : {"", "   ", "\t", "\xC2\xA0"}) {
    const PoidsSaisi poids = PoidsSaisi::Lire(vide);
    EXPECT_EQ(poids.etat, PoidsSaisi::Etat::Vide);
    EXPECT_EQ(poids.message, "Indiquez le poids, par exemple 250 g ou 1,5 kg.");
  }

  // A pasted page is quoted short, never cut inside a character ("é" takes bytes 23 and 24).
  const std::string long_ = "1" + std::string(22, 'x') + "é" + std::string(100, 'y');
  const PoidsSaisi poids = PoidsSaisi::Lire(long_);
  EXPECT_EQ(poids.etat, PoidsSaisi::Etat::Refuse);
  EXPECT_NE(poids.message.find("« 1" + std::string(22, 'x') + "… »"), std::string::npos)
      << poids.message;

  // Digits beyond any mail item are no weight.
  EXPECT_EQ(PoidsSaisi::Lire(std::string(400, '9')).etat, PoidsSaisi::Etat::Refuse);
  EXPECT_EQ(PoidsSaisi::Lire("1 000 000 000 kg").etat, PoidsSaisi::Etat::Refuse);
  EXPECT_EQ(PoidsSaisi::Lire("999 999 kg").etat, PoidsSaisi::Etat::Lu);
}

} // namespace
} // namespace oblitrix
