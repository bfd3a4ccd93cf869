// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>

#include "EnvironnementOnglets.h"
#include "app/OngletStock.h"
#include "base/Nombres.h"
#include "stock/StockTimbres.h"
#include "support/Attente.h"
#include "support/DossierTemporaire.h"
#include "tariffs/CodesPermanents.h"
#include "tariffs/Tarifs.h"

namespace oblitrix {
namespace {

using test::cliquerCellule;
using test::taper;

class OngletStockTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(tarifs.Lirelestarifs(test::dossierTarifsDEssai()).ok());
    stock.definirLigne(1, {"", "2,80", "10", ""});
    stock.definirLigne(2, {"0,53", "", "4", ""});
    onglet = std::make_unique<OngletStock>(stock, tarifs);
    onglet->resize(630, 440);
    onglet->show();
    onglet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(onglet.get()));
    grille = onglet->findChild<QTableView*>("GrilleTimbres");
    texte = onglet->findChild<QLineEdit*>("TxtDataEntry");
    liste = onglet->findChild<QComboBox*>("ComboDataEntry");
    ASSERT_TRUE(grille && texte && liste);
  }

  QString cellule(int ligneStock, int colonne) const
  {
    return test::cellule(grille, ligneStock - 1, colonne);
  }
  QString total(const char* nom) const { return onglet->findChild<QLabel*>(nom)->text(); }

  Tarifs tarifs;
  StockTimbres stock;
  std::unique_ptr<OngletStock> onglet;
  QTableView* grille = nullptr;
  QLineEdit* texte = nullptr;
  QComboBox* liste = nullptr;
};

TEST_F(OngletStockTest, AfficheLeStockEtSaValeur)
{
  EXPECT_EQ(test::entete(grille, 0), "€");
  EXPECT_EQ(test::entete(grille, 3), "Valeur permanente");
  EXPECT_EQ(test::lignes(grille), 99);
  EXPECT_EQ(cellule(1, 1), "2,80");
  EXPECT_EQ(cellule(2, 0), "0,53");
  // 10 × 2.80 / 6.55957 + 4 × 0.53
  EXPECT_EQ(total("TotalEuros"), "6,39");
  EXPECT_EQ(total("TotalFrancs"), "41,91");
  EXPECT_TRUE(texte->isHidden());
  EXPECT_TRUE(liste->isHidden());
}

TEST_F(OngletStockTest, ValeurEnEurosTapeeVideLesFrancsEtMetAJourLesTotaux)
{
  QSignalSpy modifie(onglet.get(), &OngletStock::stockModifie);
  cliquerCellule(grille, 0, 0);
  ASSERT_TRUE(texte->isVisible());
  EXPECT_TRUE(texte->hasFocus());
  EXPECT_EQ(texte->geometry(), grille->visualRect(grille->model()->index(0, 0)));
  taper(texte, "0.5");
  QTest::keyClick(texte, Qt::Key_Return);
  ATTENDRE_VRAI(texte->isHidden());
  EXPECT_EQ(cellule(1, 0), "0,50");
  EXPECT_EQ(cellule(1, 1), "");
  EXPECT_EQ(stock.cellule(1, 0), "0,50");
  EXPECT_EQ(total("TotalEuros"), "7,12");
  EXPECT_EQ(total("TotalFrancs"), "46,70");
  EXPECT_EQ(onglet->findChild<QLabel*>("TotalEuros")->accessibleDescription(), "7,12 €");
  EXPECT_EQ(grille->currentIndex().row(), 0);
  EXPECT_EQ(grille->currentIndex().column(), 0);
  EXPECT_GE(modifie.count(), 1);
}

TEST_F(OngletStockTest, LeChampNeGardeQueLesCaracteresDUneCelluleDeTimbre)
{
  struct Cas
  {
    int colonne;
    const char* frappe;
    const char* champ;   // what the field shows before the commit
    const char* cellule; // what the cell holds after it
  };
  const Cas cas[] = {
      {0, "1,2 5", "1,25", "1,25"}, // the comma kept, the blank discarded
      {0, "1,5", "1,5", "1,50"},
      {0, "abc", "abc", ""}, // no amount: refused, the cell as it was
      {2, "2.7", "2.7", ""}, // no whole number of stamps: refused
      {2, "-1", "-1", ""},   // refused
      {2, "12", "12", "12"},
      {2, "0", "0", ""},
      {0, "12345678901234", "1234567890", ""}, // at most 10 characters, then refused
  };
  int ligne = 10;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.frappe);
    cliquerCellule(grille, ligne - 1, c.colonne);
    ASSERT_TRUE(texte->isVisible());
    taper(texte, c.frappe);
    EXPECT_EQ(texte->text(), c.champ);
    QTest::keyClick(texte, Qt::Key_Return);
    ATTENDRE_VRAI(texte->isHidden());
    EXPECT_EQ(cellule(ligne, c.colonne), c.cellule);
    ++ligne;
  }
}

TEST_F(OngletStockTest, TaperSurLaGrilleOuvreLeChampAvecCeCaractere)
{
  cliquerCellule(grille, 2, 2);
  QTest::keyClick(texte, Qt::Key_Return);
  ATTENDRE_VRAI(grille->hasFocus());
  // A digit typed even in the label column opens the text field there, not the list.
  grille->setCurrentIndex(grille->model()->index(4, 3));
  QTest::keyClicks(grille, "7");
  ASSERT_TRUE(texte->isVisible());
  EXPECT_TRUE(liste->isHidden());
  EXPECT_EQ(texte->text(), "7");
  QTest::keyClick(texte, Qt::Key_Backspace);
  QTest::keyClicks(texte, "250");
  QTest::keyClick(texte, Qt::Key_Return);
  ATTENDRE_VRAI(texte->isHidden());
  // The beginning of one label alone is completed to it.
  EXPECT_EQ(cellule(5, 3), "250g prioritaire");
}

TEST_F(OngletStockTest, UnLibelleChoisiEnQuatriemeColonneDonneSaValeurDuJour)
{
  cliquerCellule(grille, 2, 3);
  ASSERT_TRUE(liste->isVisible());
  EXPECT_TRUE(texte->isHidden());
  ASSERT_EQ(liste->count(), NombrePermanents + 1);
  EXPECT_EQ(liste->itemText(0), "");
  // The list shows each stamp with its colour; what it puts in the cell is the stored label.
  const auto montre = [this](int i) {
    return liste->view()->model()->index(i, 0).data(Qt::DisplayRole).toString();
  };
  EXPECT_EQ(montre(3), "20g prioritaire (rouge)");
  EXPECT_EQ(montre(1), "20g economique (gris)");
  EXPECT_EQ(montre(2), "20g vert");
  EXPECT_EQ(montre(10), "20g services plus (turquoise)");
  EXPECT_EQ(montre(11), "20g internationale (violet)");
  // The arrow keys act on the list: the first shows it, without changing the label unseen;
  // three steps down in it and Enter choose "20g prioritaire".
  QTest::keyClick(liste, Qt::Key_Down);
  ASSERT_TRUE(liste->view()->isVisible());
  EXPECT_EQ(liste->currentText(), "");
  QTest::keyClick(liste->view(), Qt::Key_Down);
  QTest::keyClick(liste->view(), Qt::Key_Down);
  QTest::keyClick(liste->view(), Qt::Key_Down);
  QTest::keyClick(liste->view(), Qt::Key_Return);
  ATTENDRE_VRAI(!liste->view()->isVisible());
  EXPECT_EQ(liste->currentText(), "20g prioritaire");
  EXPECT_TRUE(liste->isVisible());
  // Leaving the cell commits the choice.
  cliquerCellule(grille, 0, 2);
  EXPECT_TRUE(liste->isHidden());
  EXPECT_EQ(cellule(3, 3), "20g prioritaire");
  Avertissements avertissements;
  const QString attendu =
      QString::fromStdString(FormatDeuxDecimales(ValeurDuCode("20PF", tarifs, avertissements)));
  EXPECT_NE(attendu, "0,00");
  EXPECT_EQ(cellule(3, 0), attendu);
  EXPECT_EQ(cellule(3, 2), "");
  // The row tells what the stamp is worth, and why.
  for (int c = 0; c < StockTimbres::NombreColonnes; ++c) {
    EXPECT_EQ(grille->model()->index(2, c).data(Qt::ToolTipRole).toString(),
              "Timbre rouge sans valeur : La Poste l'accepte comme une Lettre verte de 20 g, "
              "soit 1,52 €");
  }
  EXPECT_EQ(grille->model()->index(0, 0).data(Qt::ToolTipRole).toString(), "");
}

TEST_F(OngletStockTest, EntreeDansLaListePrendSonTexteEtLEntreeVideGardeLaValeur)
{
  stock.definirLigne(4, {"1,10", "", "3", "20g vert"});
  onglet->rafraichir();
  cliquerCellule(grille, 3, 3);
  ASSERT_TRUE(liste->isVisible());
  EXPECT_EQ(liste->currentText(), "20g vert");
  liste->setEditText("");
  QTest::keyClick(liste, Qt::Key_Return);
  EXPECT_TRUE(liste->isHidden());
  EXPECT_EQ(cellule(4, 3), "");
  EXPECT_EQ(cellule(4, 0), "1,10");
}

TEST_F(OngletStockTest, LesFlechesDeplacentLEditeurDansLeTableau)
{
  struct Cas
  {
    const char* nom;
    int ligne, colonne; // grid row (stamp row - 1) and column clicked
    bool finDuTexte;    // caret put at the end before the key
    Qt::Key touche;
    int ligneAttendue, colonneAttendue;
    bool liste; // the choice list is then open instead of the field
  };
  const Cas cas[] = {
      {"up", 5, 1, false, Qt::Key_Up, 4, 1, false},
      {"up from row 1", 0, 1, false, Qt::Key_Up, 0, 1, false},
      {"down", 5, 1, false, Qt::Key_Down, 6, 1, false},
      {"down from row 99", 98, 1, false, Qt::Key_Down, 98, 1, false},
      {"left at the start", 5, 1, false, Qt::Key_Left, 5, 0, false},
      {"left from column 0", 5, 0, false, Qt::Key_Left, 5, 0, false},
      {"right at the end", 5, 1, true, Qt::Key_Right, 5, 2, false},
      {"right into the labels", 5, 2, true, Qt::Key_Right, 5, 3, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    cliquerCellule(grille, c.ligne, c.colonne);
    ASSERT_TRUE(texte->isVisible());
    if (c.finDuTexte) {
      QTest::keyClick(texte, Qt::Key_End);
    }
    QTest::keyClick(texte, c.touche);
    EXPECT_EQ(grille->currentIndex().row(), c.ligneAttendue);
    EXPECT_EQ(grille->currentIndex().column(), c.colonneAttendue);
    EXPECT_EQ(liste->isVisible(), c.liste);
    EXPECT_EQ(texte->isVisible(), !c.liste);
    onglet->GrilleTimbresSaveEdits();
  }
}

TEST_F(OngletStockTest, GaucheDansLeTexteNeDeplaceQueLeCurseur)
{
  stock.definirCellule(6, 1, "12,50");
  onglet->rafraichir();
  cliquerCellule(grille, 5, 1);
  QTest::keyClick(texte, Qt::Key_End);
  QTest::keyClick(texte, Qt::Key_Left);
  EXPECT_EQ(grille->currentIndex().column(), 1);
  EXPECT_TRUE(texte->isVisible());
  EXPECT_EQ(texte->cursorPosition(), 4);
  // Right before the end stays in the field too.
  QTest::keyClick(texte, Qt::Key_Home);
  QTest::keyClick(texte, Qt::Key_Right);
  EXPECT_EQ(grille->currentIndex().column(), 1);
  EXPECT_EQ(texte->cursorPosition(), 1);
}

TEST_F(OngletStockTest, ChangerDOngletValideLeChampOuvert)
{
  cliquerCellule(grille, 1, 2);
  taper(texte, "6");
  ASSERT_TRUE(onglet->editionTexteOuverte());
  onglet->GrilleTimbresSaveEdits();
  EXPECT_FALSE(onglet->editionTexteOuverte());
  EXPECT_TRUE(texte->isHidden());
  EXPECT_EQ(cellule(2, 2), "6");
  EXPECT_EQ(total("TotalEuros"), "7,45");
}

TEST_F(OngletStockTest, DoubleClicSurUnEnteteTrieDuPlusGrandAuPlusPetit)
{
  stock.definirLigne(3, {"1,00", "", "7", ""});
  onglet->rafraichir();
  QHeaderView* entete = grille->horizontalHeader();
  const QPoint milieu(entete->sectionViewportPosition(2) + entete->sectionSize(2) / 2,
                      entete->height() / 2);
  QTest::mouseDClick(entete->viewport(), Qt::LeftButton, {}, milieu);
  EXPECT_EQ(cellule(1, 2), "10");
  EXPECT_EQ(cellule(2, 2), "7");
  EXPECT_EQ(cellule(3, 2), "4");
  EXPECT_EQ(cellule(2, 0), "1,00");
  EXPECT_EQ(stock.cellule(3, 0), "0,53");
  EXPECT_EQ(cellule(4, 2), "");
}

} // namespace
} // namespace oblitrix
