// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stock/EditeurStock.h"
#include "stock/StockTimbres.h"
#include "tariffs/Tarifs.h"

namespace oblitrix {
namespace {

TEST(EditeurStock, TexteCommisSelonLaColonne)
{
  struct Cas
  {
    int colonne;
    const char* saisi;
    const char* commis;
  };
  const std::vector<Cas> cas = {
      {0, "0.5", "0,50"},    {0, "1,5", "1,50"},
      {0, "0", ""},          {0, "", ""},
      {0, " 2 ", "2,00"},    {0, ",5", "0,50"},
      {0, "0,01", "0,01"},   {0, "999,99", "999,99"},
      {0, "0,00", ""},       {1, "3,", "3,00"},
      {1, "6.55", "6,55"},   {2, "7", "7"},
      {2, "0", ""},          {2, "007", "7"},
      {2, "99999", "99999"}, {2, "", ""},
      {3, "", ""},           {3, "20g vert", "20g vert"},
  };
  for (const Cas& c : cas) {
    const Resultat<std::string> commis = TexteCommis(c.colonne, c.saisi);
    ASSERT_TRUE(commis.ok()) << c.colonne << " " << c.saisi << " : " << commis.erreur().message;
    EXPECT_EQ(*commis, c.commis) << c.colonne << " " << c.saisi;
  }
}

// What no stamp can be is refused whole, never read up to its first odd character.
TEST(EditeurStock, CeQuUnTimbreNePeutPasEtreEstRefuse)
{
  struct Cas
  {
    int colonne;
    const char* saisi;
  };
  const std::vector<Cas> cas = {
      {0, "1e9"},   {0, "-3,00"}, {0, "abc"},   {0, "12abc"},   {0, "2.005"},      {0, "1000"},
      {0, "1.2.3"}, {0, "0,001"}, {1, "-3,00"}, {1, "1000,00"}, {1, "1e2"},        {0, ","},
      {2, "-3"},    {2, "2.7"},   {2, "1e9"},   {2, "100000"},  {2, "9999999999"}, {2, "trois"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::to_string(c.colonne) + " " + c.saisi);
    const Resultat<std::string> commis = TexteCommis(c.colonne, c.saisi);
    ASSERT_FALSE(commis.ok());
    EXPECT_EQ(commis.erreur().message.rfind(std::string("« ") + c.saisi + " »", 0), 0u)
        << commis.erreur().message;
  }
  EXPECT_EQ(TexteCommis(0, "1e9").erreur().message,
            "« 1e9 » n'est pas une valeur de timbre en euros : écrivez un montant de 0,01 à "
            "999,99, avec au plus deux décimales.");
  EXPECT_EQ(TexteCommis(1, "-3,00").erreur().message,
            "« -3,00 » n'est pas une valeur de timbre en francs : écrivez un montant de 0,01 à "
            "999,99, avec au plus deux décimales.");
  EXPECT_EQ(TexteCommis(2, "-3").erreur().message,
            "« -3 » n'est pas une quantité : écrivez un nombre entier de 0 à 99 999.");
}

TEST(EditeurStock, LibelleCompleteDepuisSonDebut)
{
  struct Cas
  {
    const char* saisi;
    const char* libelle;
  };
  const std::vector<Cas> cas = {
      {"20g prioritaire", "20g prioritaire"}, // whole, though it begins two others
      {"20G PRIORITAIRE", "20g prioritaire"}, {"20g éco", "20g economique"},
      {"20g Économique", "20g economique"},   {"250", "250g prioritaire"},
      {"100g", "100g prioritaire"},           {"20g prioritaire m", "20g prioritaire Monde"},
      {"  50g  vert ", "50g vert"},
  };
  for (const Cas& c : cas) {
    const Resultat<std::string> libelle = LibelleComplete(c.saisi);
    ASSERT_TRUE(libelle.ok()) << c.saisi << " : " << libelle.erreur().message;
    EXPECT_EQ(*libelle, c.libelle) << c.saisi;
  }

  const Resultat<std::string> plusieurs = LibelleComplete("20g prio");
  ASSERT_FALSE(plusieurs.ok());
  EXPECT_EQ(plusieurs.erreur().message,
            "« 20g prio » peut être 20g prioritaire, 20g prioritaire Europe ou 20g prioritaire "
            "Monde : tapez la suite ou choisissez dans la liste.");
  const Resultat<std::string> aucun = LibelleComplete("mon timbre");
  ASSERT_FALSE(aucun.ok());
  EXPECT_EQ(aucun.erreur().message.rfind("« mon timbre » n'est pas une valeur permanente : "
                                         "choisissez 20g economique, 20g vert, ",
                                         0),
            0u)
      << aucun.erreur().message;
  EXPECT_FALSE(LibelleComplete("20").ok()); // begins many
}

TEST(EditeurStock, AideSansFaute)
{
  const std::string aide(EditeurStock::TexteAide);
  EXPECT_NE(aide.find("validité permanente,"), std::string::npos);
  EXPECT_NE(aide.find("automatiquement renseignée"), std::string::npos);
}

TEST(EditeurStock, CaracteresAcceptes)
{
  for (char c : std::string("-.,/09azAZ\b")) {
    EXPECT_TRUE(CaractereAccepte(c)) << c;
  }
  for (char c : std::string(" +*;\xc3")) {
    EXPECT_FALSE(CaractereAccepte(c)) << c;
  }
}

class EditeurStockTest : public ::testing::Test
{
protected:
  EditeurStockTest()
  {
    // A Lettre verte of 20 g, the price of a red stamp.
    tarifs.GrilleLettreV.redimensionner(2, 6);
    tarifs.GrilleLettreV.fixerCellule(1, 0, "20");
    tarifs.GrilleLettreV.fixerCellule(1, 1, "1,43");
    stock.definirLigne(1, {"", "2,80", "4", ""});
    stock.definirLigne(3, {"", "3,00", "7", ""});
    stock.Calculertotal();
  }

  // Click on a cell, the field takes this text, then Enter.
  void saisir(int ligne, int colonne, const std::string& texte)
  {
    editeur.Cliquer(ligne, colonne);
    editeur.ChangerTexte(texte);
    editeur.ToucheTexte('\r');
  }

  Tarifs tarifs;
  StockTimbres stock;
  EditeurStock editeur{stock, tarifs};
};

TEST_F(EditeurStockTest, ValeurEnEurosVideLesFrancs)
{
  saisir(1, 0, "0.5");
  EXPECT_EQ(stock.ligne(1), (StockTimbres::Ligne{"0,50", "", "4", ""}));
  EXPECT_EQ(stock.TotalEuros(), "5,20"); // 4 × 0,50 + 7 × 3,00 F
  EXPECT_EQ(editeur.edition(), EditionStock::Fermee);
  EXPECT_EQ(editeur.ligneCourante(), 1); // Enter does not move
  EXPECT_EQ(editeur.colonneCourante(), 0);
  EXPECT_EQ(editeur.focus(), "GrilleTimbres");

  saisir(1, 1, "5"); // and francs empty the euros
  EXPECT_EQ(stock.ligne(1), (StockTimbres::Ligne{"", "5,00", "4", ""}));

  saisir(1, 0, "abc"); // no amount: refused, the row stays
  EXPECT_EQ(stock.ligne(1), (StockTimbres::Ligne{"", "5,00", "4", ""}));
}

// The counter's absurd values: each refused with its message, the cell, the row and the
// stock's value as they were; the refusal is cleared by the next commit.
TEST_F(EditeurStockTest, ValeursAbsurdesRefusees)
{
  const StockTimbres::Ligne avant = stock.ligne(1);
  const std::string total = stock.TotalEuros();
  const struct
  {
    int colonne;
    const char* saisi;
  } cas[] = {{0, "1e9"}, {1, "-3,00"}, {2, "-3"}, {2, "9999999999"}, {2, "2.7"}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.saisi);
    saisir(1, c.colonne, c.saisi);
    EXPECT_EQ(editeur.edition(), EditionStock::Fermee);
    EXPECT_EQ(stock.ligne(1), avant);
    EXPECT_EQ(stock.TotalEuros(), total);
    ASSERT_TRUE(editeur.refus().has_value());
    EXPECT_EQ(editeur.refus()->ligne, 1);
    EXPECT_EQ(editeur.refus()->colonne, c.colonne);
    EXPECT_EQ(editeur.refus()->texte, c.saisi);
    EXPECT_EQ(editeur.refus()->message, TexteCommis(c.colonne, c.saisi).erreur().message);
    EXPECT_EQ(editeur.refus()->numero, static_cast<int>(&c - cas) + 1);
    EXPECT_EQ(editeur.texte(), stock.cellule(1, c.colonne));
  }
  saisir(1, 2, "99999");
  EXPECT_FALSE(editeur.refus().has_value());
  EXPECT_EQ(stock.cellule(1, 2), "99999");
}

// The largest stock the cells allow: 99 rows of 99 999 stamps at 999,99 €. Its value is
// written whole, never negative nor cut.
TEST_F(EditeurStockTest, LePlusGrandStockSeCompteEnEntier)
{
  for (int r = 1; r <= StockTimbres::NombreLignes; ++r) {
    saisir(r, 0, "999,99");
    saisir(r, 2, "99999");
  }
  EXPECT_FALSE(editeur.refus().has_value());
  // 99 × 99 999 × 999,99 = 9 899 802 000,99; × 6,55957 = 64 938 444 211,63
  EXPECT_EQ(stock.TotalEuros(), "9899802000,99");
  EXPECT_EQ(stock.TotalFrancs(), "64938444211,63");
}

TEST_F(EditeurStockTest, OuvertureSurLaCelluleCourante)
{
  editeur.Cliquer(0, 1); // headings: nothing opens
  EXPECT_EQ(editeur.edition(), EditionStock::Fermee);

  editeur.Cliquer(1, 1);
  EXPECT_EQ(editeur.edition(), EditionStock::Texte);
  EXPECT_EQ(editeur.texte(), "2,80");
  EXPECT_TRUE(editeur.toutSelectionne());
  EXPECT_EQ(editeur.focus(), "TxtDataEntry");

  editeur.ChangerTexte("3");
  editeur.Cliquer(3, 3); // the open edit goes to its own cell first
  EXPECT_EQ(stock.cellule(1, 1), "3,00");
  EXPECT_EQ(editeur.edition(), EditionStock::Liste);
  EXPECT_EQ(editeur.focus(), "ComboDataEntry");
  EXPECT_EQ(editeur.texteListe(), "");
}

TEST_F(EditeurStockTest, FrappeSurLaGrilleOuvreLeChampDeTexte)
{
  editeur.ChangerCellule(3, 3);
  editeur.ToucheGrille('2');
  EXPECT_EQ(editeur.edition(), EditionStock::Texte); // not the choice list
  EXPECT_EQ(editeur.texte(), "2");
  EXPECT_FALSE(editeur.toutSelectionne());
  editeur.ChangerTexte("20g eco");
  editeur.GrilleTimbresSaveEdits();
  EXPECT_EQ(stock.cellule(3, 3), "20g economique"); // the one label it begins

  editeur.ChangerCellule(1, 1);
  editeur.ToucheGrille(';');
  EXPECT_EQ(editeur.texte(), "2,80"); // another key: the cell's own text
  editeur.ToucheGrille(',');
  EXPECT_EQ(editeur.texte(), ","); // the decimal comma starts an amount

  stock.definirCellule(1, 3, "100g prioritaire");
  editeur.ChangerCellule(1, 3);
  editeur.ToucheGrille(' ');
  EXPECT_EQ(editeur.texte(), "100g prior"); // ten characters fit
}

TEST_F(EditeurStockTest, ToucheDansLeChampDeTexte)
{
  editeur.Cliquer(1, 2);
  EXPECT_TRUE(editeur.ToucheTexte('5'));
  EXPECT_TRUE(editeur.ToucheTexte(','));
  EXPECT_FALSE(editeur.ToucheTexte(' '));
  EXPECT_FALSE(editeur.ToucheTexte(';'));
  EXPECT_EQ(editeur.edition(), EditionStock::Texte);
  EXPECT_FALSE(editeur.ToucheTexte('\r'));
  EXPECT_EQ(editeur.edition(), EditionStock::Fermee);
  EXPECT_FALSE(editeur.GrilleTimbresSaveEdits()); // nothing left to commit
}

// Escape gives up the open edit: the cell and its row keep what they held.
TEST_F(EditeurStockTest, EchapAbandonneLEdition)
{
  stock.definirLigne(3, {"0,53", "", "7", "20g vert"});
  const StockTimbres::Ligne avant = stock.ligne(3);
  editeur.Cliquer(3, 3);
  ASSERT_EQ(editeur.edition(), EditionStock::Liste);
  editeur.ChangerTexteListe("50g prioritaire");
  EXPECT_TRUE(editeur.AnnulerEdition());
  EXPECT_EQ(editeur.edition(), EditionStock::Fermee);
  EXPECT_EQ(editeur.focus(), "GrilleTimbres");
  EXPECT_FALSE(editeur.GrilleTimbresSaveEdits());
  EXPECT_EQ(stock.ligne(3), avant);

  // The counter's fault: 99 typed over a quantity of 7, Escape, then a click elsewhere.
  const std::string total = stock.TotalEuros();
  editeur.Cliquer(3, 2);
  editeur.ChangerTexte("99");
  EXPECT_TRUE(editeur.AnnulerEdition());
  EXPECT_EQ(editeur.texte(), "7"); // the field back to the cell's text
  editeur.Cliquer(1, 0);
  EXPECT_EQ(stock.ligne(3), avant);
  EXPECT_EQ(stock.TotalEuros(), total);
  EXPECT_TRUE(editeur.AnnulerEdition());
  EXPECT_FALSE(editeur.AnnulerEdition());
}

TEST_F(EditeurStockTest, LibelleChoisiDonneSaValeur)
{
  stock.definirLigne(3, {"9,99", "3,00", "7", ""});
  editeur.Cliquer(3, 3);
  editeur.ChangerTexteListe("20g prioritaire");
  editeur.GrilleTimbresSaveEdits();
  EXPECT_EQ(stock.ligne(3), (StockTimbres::Ligne{"1,43", "3,00", "7", "20g prioritaire"}));

  editeur.Cliquer(3, 3);
  editeur.ChangerTexteListe("");
  editeur.GrilleTimbresSaveEdits();
  EXPECT_EQ(stock.ligne(3), (StockTimbres::Ligne{"1,43", "3,00", "7", ""}));

  // A text that is no label is refused: the row keeps its label and value.
  stock.definirCellule(3, 3, "20g prioritaire");
  editeur.Cliquer(3, 3);
  editeur.ChangerTexteListe("mon timbre");
  editeur.GrilleTimbresSaveEdits();
  EXPECT_EQ(stock.ligne(3), (StockTimbres::Ligne{"1,43", "3,00", "7", "20g prioritaire"}));
  ASSERT_TRUE(editeur.refus().has_value());
  EXPECT_EQ(editeur.refus()->colonne, 3);

  // The counter's "20g prio": three labels begin so, none is guessed.
  editeur.Cliquer(3, 3);
  editeur.ChangerTexteListe("20g prio");
  editeur.GrilleTimbresSaveEdits();
  EXPECT_EQ(stock.cellule(3, 3), "20g prioritaire");
  ASSERT_TRUE(editeur.refus().has_value());
  EXPECT_EQ(editeur.refus()->message, LibelleComplete("20g prio").erreur().message);

  // Completed from its beginning, the label gives its value as a chosen one does.
  stock.definirLigne(4, {"", "", "2", ""});
  editeur.Cliquer(4, 3);
  editeur.ChangerTexteListe("20G PRIORITAIRE");
  editeur.GrilleTimbresSaveEdits();
  EXPECT_EQ(stock.ligne(4), (StockTimbres::Ligne{"1,43", "", "2", "20g prioritaire"}));
}

TEST_F(EditeurStockTest, FlechesEtLeursLimites)
{
  struct Cas
  {
    const char* nom;
    int ligne, colonne;
    Fleche fleche;
    int curseur;
    bool deplace;
    int nouvelleLigne, nouvelleColonne;
  };
  const std::vector<Cas> cas = {
      {"haut en ligne 1", 1, 0, Fleche::Haut, 0, false, 1, 0},
      {"haut", 5, 0, Fleche::Haut, 0, true, 4, 0},
      {"bas en ligne 99", 99, 0, Fleche::Bas, 0, false, 99, 0},
      {"bas", 98, 2, Fleche::Bas, 0, true, 99, 2},
      {"gauche curseur dans le texte", 1, 1, Fleche::Gauche, 2, false, 1, 1},
      {"gauche curseur au debut", 1, 1, Fleche::Gauche, 0, true, 1, 0},
      {"gauche en colonne 0", 1, 0, Fleche::Gauche, 0, false, 1, 0},
      {"droite curseur dans le texte", 1, 1, Fleche::Droite, 2, false, 1, 1},
      {"droite curseur a la fin", 1, 1, Fleche::Droite, 4, true, 1, 2},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    editeur.Cliquer(c.ligne, c.colonne);
    EXPECT_EQ(editeur.ToucheFleche(c.fleche, c.curseur), c.deplace);
    EXPECT_EQ(editeur.ligneCourante(), c.nouvelleLigne);
    EXPECT_EQ(editeur.colonneCourante(), c.nouvelleColonne);
    EXPECT_EQ(editeur.edition(), EditionStock::Texte);
    editeur.GrilleTimbresSaveEdits();
  }

  // From the quantity to the label column the choice list opens; there the arrows are its own.
  editeur.Cliquer(1, 2);
  editeur.ChangerTexte("9");
  EXPECT_TRUE(editeur.ToucheFleche(Fleche::Droite, 1));
  EXPECT_EQ(stock.cellule(1, 2), "9");
  EXPECT_EQ(editeur.edition(), EditionStock::Liste);
  EXPECT_FALSE(editeur.ToucheFleche(Fleche::Gauche, 0));

  // Right in the label column (opened by typing) goes nowhere.
  editeur.GrilleTimbresSaveEdits();
  editeur.ToucheGrille('x');
  EXPECT_FALSE(editeur.ToucheFleche(Fleche::Droite, 1));
}

TEST_F(EditeurStockTest, TriDuPlusGrandAuPlusPetit)
{
  stock.vider();
  stock.definirLigne(1, {"0,50", "", "a", ""});
  stock.definirLigne(2, {"abc", "", "b", ""}); // no number: ranks as 0
  stock.definirLigne(3, {"2,00", "", "c", ""});
  stock.definirLigne(4, {"0,50", "", "d", ""}); // equal to row 1: stays after it
  stock.definirLigne(5, {"-1", "", "e", ""});
  stock.definirLigne(6, {"0,05", "", "f", ""});
  editeur.Trier(0);
  std::string ordre;
  for (int r = 1; r <= 6; ++r) {
    ordre += stock.cellule(r, 2);
  }
  EXPECT_EQ(ordre, "cadfb"); // the five rows with a number or text, then empty rows, then -1
  EXPECT_EQ(stock.cellule(99, 2), "e");
  EXPECT_EQ(stock.cellule(0, 0), "€");
}

TEST_F(EditeurStockTest, LaMarqueAGarderSuitSaLigneAuTri)
{
  stock.vider();
  stock.definirLigne(1, {"0,50", "", "a", ""});
  stock.definirLigne(2, {"2,00", "", "b", ""});
  stock.marquerAGarder(1, true);
  editeur.Trier(0);
  EXPECT_EQ(stock.cellule(2, 2), "a");
  EXPECT_TRUE(stock.aGarder(2));
  EXPECT_FALSE(stock.aGarder(1));
}

} // namespace
} // namespace oblitrix
