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
      {0, "0.5", "0,50"},    {0, "1,5", "1,50"},  {0, "abc", ""},        {0, "0", ""},
      {1, "12abc", "12,00"}, {1, "1e2", "12,00"}, {0, "-0.25", "-0,25"}, {0, "2.005", "2,01"},
      {2, "2.7", "2"},       {2, "-1", "-1"},     {2, "0", ""},          {2, "-2.5", "-3"},
      {2, "0.9", ""},        {3, "20", "20"},     {3, "abc", ""},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(TexteCommis(c.colonne, c.saisi), c.commis) << c.colonne << " " << c.saisi;
  }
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
    tarifs.GrilleLettreR.redimensionner(2, 8);
    tarifs.GrilleLettreR.fixerCellule(1, 0, "20");
    tarifs.GrilleLettreR.fixerCellule(1, 1, "1,43");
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

  saisir(1, 0, "abc"); // no number: the franc cell stays
  EXPECT_EQ(stock.ligne(1), (StockTimbres::Ligne{"", "5,00", "4", ""}));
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
  editeur.ChangerTexte("20");
  editeur.GrilleTimbresSaveEdits();
  EXPECT_EQ(stock.cellule(3, 3), "20");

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

  editeur.Cliquer(3, 0);
  editeur.ChangerTexte("9");
  EXPECT_TRUE(editeur.AnnulerEdition());
  EXPECT_EQ(stock.ligne(3), avant);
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

  editeur.Cliquer(3, 3);
  editeur.ChangerTexteListe("mon timbre");
  editeur.GrilleTimbresSaveEdits();
  EXPECT_EQ(stock.ligne(3), (StockTimbres::Ligne{"1,43", "3,00", "7", "mon timbre"}));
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
