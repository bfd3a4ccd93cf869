// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/ControleCellule.h"

#include <gtest/gtest.h>
#include <string>

namespace oblitrix {
namespace {

TEST(EstNombreSimple, ChiffresEtUnSeulSeparateurSuiviDeChiffres)
{
  for (const char* oui : {"0", "3", "3,47", "3.47", "0012", "1,234", "99999999999999999999"}) {
    EXPECT_TRUE(EstNombreSimple(oui)) << oui;
  }
  for (const char* non : {"", "-1", "+1", "1e308", "1E3", "nan", "inf", "3,", ",5", "1.2.3",
                          "1,2,3", " 1", "1 000", "0x10", "3,47€"}) {
    EXPECT_FALSE(EstNombreSimple(non)) << non;
  }
}

// One rule table for every reader: the reason names the cell's role and its text.
TEST(RefusNombre, BornesZeroVideEtTexte)
{
  const RegleNombre valeur{"la valeur", 0.01, 999.99, true, true};
  const RegleNombre poids{"le poids", 0.0, 1000.0, false, false};
  struct Cas
  {
    std::string texte;
    const RegleNombre& regle;
    std::string refus; // empty when accepted
  };
  const Cas cas[] = {
      {"", valeur, ""},
      {"  ", valeur, ""},
      {"0", valeur, ""},
      {"0,00", valeur, ""},
      {"0,01", valeur, ""},
      {" 999.99 ", valeur, ""},
      {"999,991", valeur, "la valeur « 999,991 » n'est pas entre 0,01 et 999,99"},
      {"0,001", valeur, "la valeur « 0,001 » n'est pas entre 0,01 et 999,99"},
      {"-3,47", valeur, "la valeur « -3,47 » n'est pas un nombre positif ou nul"},
      {"nan", valeur, "la valeur « nan » n'est pas un nombre positif ou nul"},
      {"1e308", valeur, "la valeur « 1e308 » n'est pas un nombre positif ou nul"},
      {std::string(400, '9'), valeur,
       "la valeur « " + std::string(40, '9') + "… » n'est pas entre 0,01 et 999,99"},
      {std::string("3") + '\0' + ",47", valeur,
       "la valeur contient un caractère de contrôle (code 0)"},
      {"\t3,47", valeur, "la valeur contient un caractère de contrôle (code 9)"},
      {"", poids, "le poids «  » n'est pas un nombre positif"},
      {"0", poids, "le poids « 0 » n'est pas un nombre positif"},
      {"1000", poids, ""},
      {"1001", poids, "le poids « 1001 » dépasse 1000"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.texte);
    const RefusCellule refus = RefusNombre(c.texte, c.regle);
    EXPECT_EQ(refus.value_or(""), c.refus);
  }
}

TEST(RefusTexte, CaracteresDeControleEtLongueur)
{
  EXPECT_FALSE(RefusTexte("20g prioritaire", "le libellé", 100));
  EXPECT_FALSE(RefusTexte("Réunion €", "le libellé", 100));
  EXPECT_EQ(RefusTexte("a\tb", "le libellé", 100).value_or(""),
            "le libellé contient un caractère de contrôle (code 9)");
  EXPECT_FALSE(RefusTexte("a\tb", "la ligne", 100, true));
  EXPECT_EQ(RefusTexte("a\x7f", "le libellé", 100).value_or(""),
            "le libellé contient un caractère de contrôle (code 127)");
  EXPECT_EQ(RefusTexte("abcdef", "le libellé", 5).value_or(""),
            "le libellé « abcdef » dépasse 5 caractères");
}

TEST(MessageCelluleRefusee, FichierLigneEtColonne)
{
  EXPECT_EQ(MessageCelluleRefusee("/d/lrapide.txt", 3, 2, "le prix « -1 » n'est pas un nombre"),
            "Le fichier /d/lrapide.txt, ligne 3, colonne 2 : le prix « -1 » n'est pas un nombre.");
  EXPECT_EQ(MessageCelluleRefusee("/d/timbres.txt", 7, 0, "la quantité « x »"),
            "Le fichier /d/timbres.txt, ligne 7 : la quantité « x ».");
}

TEST(TexteEntierFrancais, GroupesDeTroisAPartirDeDixMille)
{
  EXPECT_EQ(TexteEntierFrancais(0), "0");
  EXPECT_EQ(TexteEntierFrancais(9999), "9999");
  EXPECT_EQ(TexteEntierFrancais(99999), "99 999");
  EXPECT_EQ(TexteEntierFrancais(1000000), "1 000 000");
  EXPECT_EQ(TexteEntierFrancais(999999999), "999 999 999");
}

} // namespace
} // namespace oblitrix
