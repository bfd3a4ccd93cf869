// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/ComparaisonTexte.h"

#include <gtest/gtest.h>

namespace oblitrix {
namespace {

TEST(ComparaisonTexte, SansAccentNiCasse)
{
  const struct
  {
    const char* texte;
    const char* attendu;
  } cas[] = {
      {"Février", "fevrier"},
      {"FÉVRIER", "fevrier"},
      {"août", "aout"},
      {"Quantité", "quantite"},
      {"À GARDER", "a garder"},
      {"Cœur", "coeur"},
      {"Ça", "ca"},
      {"20g économique", "20g economique"},
      {"naïf Noël", "naif noel"},
      // Signs and characters outside the Latin letters stay as they are.
      {"2 × 3 €", "2 × 3 €"},
      {"", ""},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(SansAccentNiCasse(c.texte), c.attendu) << c.texte;
  }
}

TEST(ComparaisonTexte, CleDeComparaisonNeGardeQueLesMots)
{
  const struct
  {
    const char* texte;
    const char* attendu;
  } cas[] = {
      {"Valeur (€)", "valeur"},
      {" Qtté ", "qtte"},
      {"valeur_permanente", "valeur permanente"},
      {"Valeur  permanente", "valeur permanente"},
      {"V.P.", "v p"},
      {"20g prioritaire (rouge)", "20g prioritaire rouge"},
      {"\xC2\xA0"
       "Francs\t",
       "francs"},
      {"€", ""},
      // A lone lead byte at the end is not a letter.
      {"abc\xC3", "abc"},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(CleDeComparaison(c.texte), c.attendu) << c.texte;
  }
}

} // namespace
} // namespace oblitrix
