// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/BoiteMessage.h"
#include "app/DialogueHistorique.h"
#include "app/DialogueImpression.h"
#include "app/DialogueLot.h"
#include "app/FenetreDeTest.h"
#include "app/FrmTimbres.h"
#include "app/GrilleVue.h"
#include "app/TexteDuPdf.h"
#include "stock/AnnulationDiminution.h"
#include "stock/JournalStock.h"
#include "stock/StockTimbres.h"
#include "support/DossierTemporaire.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <cstdlib>

namespace oblitrix {
namespace {

using test::lireFichier;
using test::TexteDuPdf;

// 15 × 1,52 €, 7 × 1,00 €, 6 × 0,60 €, 2 × 1,25 €, 4 × 0,50 € and a sheet of 2,00 € kept, as the
// program writes the file.
constexpr const char* StockEcrit = "1.52\r\n\r\n15\r\n\r\n"
                                   "1.00\r\n\r\n7\r\n\r\n"
                                   "0.60\r\n\r\n6\r\n\r\n"
                                   "1.25\r\n\r\n2\r\n\r\n"
                                   "0.50\r\n\r\n4\r\n\r\n"
                                   "2.00\r\n\r\n10 garder\r\n\r\n";

// "Plusieurs envois" through the whole window: the postage tab fills the batch, its dialog
// computes, prints and takes the plan out of the stock.
class FenetreLotTest : public test::FenetreDeTest
{
protected:
  void SetUp() override
  {
    FenetreDeTest::SetUp();
    donnees.ecrire("timbres.txt", StockEcrit);
    ASSERT_NO_FATAL_FAILURE(demarrer());
  }

  void cliquer(QWidget* controle) { QTest::mouseClick(controle, Qt::LeftButton); }
  void cliquer(const char* nom) { cliquer(controle<QWidget>(nom)); }

  // The dialog's own controls.
  template <class T> T* duLot(const char* nom) const
  {
    EXPECT_NE(fenetre->dialogueLot(), nullptr);
    T* trouve = fenetre->dialogueLot() == nullptr
                    ? nullptr
                    : fenetre->dialogueLot()->findChild<T*>(QString::fromUtf8(nom));
    EXPECT_NE(trouve, nullptr) << nom;
    return trouve;
  }

  // The count typed in the postage tab's field, then "Ajouter au lot".
  void ajouter(int nombre)
  {
    auto* champ = controle<QSpinBox>("NombreLot");
    champ->setFocus();
    QTest::keyClick(champ, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(champ, QString::number(nombre));
    cliquer("AjouterAuLot");
  }

  void lettreVerte()
  {
    cliquer("OptionPays0");
    cliquer("OptionFormat0");
    cliquer("OptionEnvoi2");
    ASSERT_EQ(controle<QLineEdit>("Poids")->text(), "20");
    ASSERT_EQ(controle<QLineEdit>("Prix")->text(), "1,52");
  }

  void lettreAllemagne()
  {
    ASSERT_NO_FATAL_FAILURE(choisirDestination("Allemagne"));
    cliquer("OptionEnvoi0");
    ASSERT_EQ(controle<QLineEdit>("Prix")->text(), "2,25");
  }

  test::DossierTemporaire sorties;
};

// 20 Lettre verte and 2 letters to Allemagne: the plan the command line gives for the same
// batch, printed, taken out of the stock as one journaled decrement (the kept sheet untouched),
// shown in the history, and put back by Ctrl+Z, the stock file as it was, byte for byte.
TEST_F(FenetreLotTest, VingtLettresVertesEtDeuxPourLAllemagneCalculeesImprimeesDiminueesAnnulees)
{
  ASSERT_NO_FATAL_FAILURE(lettreVerte());
  ajouter(20);
  ASSERT_NE(fenetre->dialogueLot(), nullptr);
  EXPECT_TRUE(fenetre->dialogueLot()->isVisible());
  EXPECT_EQ(fenetre->dialogueLot()->windowTitle(), QStringLiteral("Plusieurs envois"));
  ASSERT_NO_FATAL_FAILURE(lettreAllemagne());
  ajouter(2);

  auto* grille = duLot<QTableView>("GrilleLot");
  ASSERT_EQ(test::lignes(grille), 2);
  EXPECT_EQ(test::cellule(grille, 0, 0), "20");
  EXPECT_EQ(test::cellule(grille, 0, 1), "Lettre France Verte 20 g");
  EXPECT_EQ(test::cellule(grille, 0, 2), "1,52 €");
  EXPECT_EQ(test::cellule(grille, 1, 0), "2");
  EXPECT_TRUE(test::cellule(grille, 1, 1).startsWith("Lettre Allemagne "))
      << test::cellule(grille, 1, 1).toStdString();
  EXPECT_FALSE(duLot<QWidget>("DiminuerStock")->isEnabled());

  cliquer(duLot<QWidget>("CalculerPlan"));
  const QString bilan = duLot<QLabel>("BilanPlan")->text();
  EXPECT_TRUE(bilan.contains("Prix total : 34,90 €\n")) << bilan.toStdString();
  EXPECT_TRUE(bilan.contains("Surplus total : 0,40 €\n")) << bilan.toStdString();
  EXPECT_TRUE(bilan.contains("Économie du plan : ")) << bilan.toStdString();
  EXPECT_TRUE(bilan.endsWith("Plan optimal (prouvé).")) << bilan.toStdString();
  EXPECT_FALSE(bilan.contains("sans timbres")) << bilan.toStdString();
  EXPECT_TRUE(test::cellule(grille, 0, 3).startsWith("15 enveloppes : 1 × 1,52 € ; "))
      << test::cellule(grille, 0, 3).toStdString();
  EXPECT_FALSE(test::cellule(grille, 0, 3).contains("2,00 €")); // the kept sheet

  // On paper, without a printer: a PDF the user names.
  const QString pdf = QString::fromStdString((sorties / "plan.pdf").string());
  BoiteMessage::oublier();
  BoiteMessage::definirProchaineReponse(QMessageBox::Yes);
  DialogueImpression::repondrePdf(pdf);
  cliquer(duLot<QWidget>("ImprimerPlan"));
  ASSERT_EQ(BoiteMessage::traces().size(), 1) << BoiteMessage::traces().back().texte.toStdString();
  EXPECT_EQ(BoiteMessage::traces()[0].texte, QStringLiteral("Impression du plan du lot ?"));
  ASSERT_TRUE(QFile::exists(pdf));
  if (const char* copie = std::getenv("OBLITRIX_COPIE_PLAN_PDF"); copie != nullptr) {
    QFile::remove(QString::fromLocal8Bit(copie));
    QFile::copy(pdf, QString::fromLocal8Bit(copie));
  }
  const QString imprime = TexteDuPdf(pdf);
  for (const char* attendu : {"Plan d'affranchissement du lot", "Lot : 22 enveloppes",
                              "Lettre France Verte 20 g à 1,52 €", "15 enveloppes : 1 × 1,52 €",
                              "Surplus total : 0,40 €", "Plan optimal (prouvé)."}) {
    EXPECT_TRUE(imprime.contains(QString::fromUtf8(attendu))) << attendu << "\n"
                                                              << imprime.toStdString();
  }

  // One question listing the stamps, one decrement, one record describing the batch.
  BoiteMessage::oublier();
  BoiteMessage::definirProchaineReponse(QMessageBox::Yes);
  cliquer(duLot<QWidget>("DiminuerStock"));
  ASSERT_EQ(BoiteMessage::traces().size(), 1);
  EXPECT_EQ(BoiteMessage::traces()[0].icone, QMessageBox::Question);
  EXPECT_TRUE(BoiteMessage::traces()[0].texte.startsWith(
      "Diminuer le stock de timbres des quantités calculées pour ce lot (22 enveloppes) : "))
      << BoiteMessage::traces()[0].texte.toStdString();
  BoiteMessage::oublier();
  const std::string diminue = lireFichier(donnees / "timbres.txt");
  EXPECT_NE(diminue, StockEcrit);
  EXPECT_NE(diminue.find("2.00\r\n\r\n10 garder\r\n"), std::string::npos) << diminue;
  EXPECT_FALSE(duLot<QWidget>("DiminuerStock")->isEnabled());
  std::vector<EnregistrementJournal> lus = journal();
  ASSERT_EQ(lus.size(), 1u);
  EXPECT_EQ(lus[0].nature, NatureJournal::Lot);
  const std::string envoi = TexteEnvoi(lus[0]);
  EXPECT_TRUE(envoi.starts_with("Lot de 22 enveloppes : 20 × Lettre France Verte 20 g + 2 × "
                                "Lettre Allemagne "))
      << envoi;
  EXPECT_TRUE(envoi.ends_with(" à 34,90 €")) << envoi;
  long long pris = 0;
  for (const LigneJournal& l : lus[0].lignes) {
    EXPECT_GE(l.apres, 0);
    EXPECT_NE(l.euros, "2.00");
    pris += l.avant - l.apres;
  }
  EXPECT_TRUE(bilan.contains(QStringLiteral("Timbres utilisés : %1 (").arg(pris)))
      << bilan.toStdString();
  // The status line counts the batch's stamps, not those of an earlier single decrement.
  EXPECT_EQ(controle<QLabel>("LigneEtat")->text(),
            QStringLiteral("%1 timbres retirés du stock").arg(pris));

  // The history lists it as a decrement.
  fenetre->onglets()->setCurrentIndex(1);
  cliquer("HistoriqueDiminutions");
  DialogueHistorique* historique = fenetre->historique();
  ASSERT_NE(historique, nullptr);
  auto* liste = historique->findChild<QTableView*>(QStringLiteral("ListeDiminutions"));
  ASSERT_NE(liste, nullptr);
  ASSERT_EQ(test::lignes(liste), 1);
  EXPECT_TRUE(test::cellule(liste, 0, 1).startsWith("Lot de 22 enveloppes : 20 × "));
  EXPECT_EQ(test::cellule(liste, 0, 2), "34,90 €");

  // Ctrl+Z on the postage tab puts the whole batch back at once.
  fenetre->onglets()->setCurrentIndex(0);
  QWidget* lancer = controle<QWidget>("Lancer");
  lancer->setFocus();
  BoiteMessage::definirProchaineReponse(QMessageBox::Yes);
  QTest::keyClick(lancer, Qt::Key_Z, Qt::ControlModifier);
  ASSERT_EQ(BoiteMessage::traces().size(), 1);
  EXPECT_TRUE(BoiteMessage::traces()[0].texte.contains("(Lot de 22 enveloppes : "))
      << BoiteMessage::traces()[0].texte.toStdString();
  EXPECT_EQ(lireFichier(donnees / "timbres.txt"), StockEcrit);
  lus = journal();
  ASSERT_EQ(lus.size(), 2u);
  EXPECT_EQ(lus[1].nature, NatureJournal::Annulation);
  EXPECT_EQ(lus[1].annule, 1);
  EXPECT_EQ(test::cellule(liste, 0, 4), "annulée");
}

// The batch edited in its grid: the same item joins its line, a count typed in place, a count
// out of bounds refused, a line removed, the batch cleared; an edit forgets the plan. A stock
// changed since the plan refuses the decrement and writes nothing.
TEST_F(FenetreLotTest, LotModifieDansSaGrilleEtPlanOublie)
{
  ASSERT_NO_FATAL_FAILURE(lettreVerte());
  ajouter(3);
  ajouter(3);
  ASSERT_NO_FATAL_FAILURE(lettreAllemagne());
  ajouter(1);
  auto* grille = duLot<QTableView>("GrilleLot");
  ASSERT_EQ(test::lignes(grille), 2);
  EXPECT_EQ(test::cellule(grille, 0, 0), "6");

  cliquer(duLot<QWidget>("CalculerPlan"));
  EXPECT_TRUE(duLot<QWidget>("DiminuerStock")->isEnabled());
  EXPECT_FALSE(test::cellule(grille, 0, 3).isEmpty());

  const auto taper = [&](const QString& texte) {
    grille->setFocus();
    grille->setCurrentIndex(grille->model()->index(0, 0));
    QTest::keyClick(grille, Qt::Key_F2);
    // The cell's editor, over the grid.
    auto* editeur = grille->viewport()->findChild<QSpinBox*>();
    ASSERT_NE(editeur, nullptr);
    QTest::keyClick(editeur, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editeur, texte);
    QTest::keyClick(editeur, Qt::Key_Return);
    // The grid takes the value at its next turn.
    QCoreApplication::processEvents();
  };
  taper("4");
  EXPECT_EQ(test::cellule(grille, 0, 0), "4");
  EXPECT_EQ(fenetre->dialogueLot()->lot().lignes()[0].nombre, 4);
  EXPECT_FALSE(duLot<QWidget>("DiminuerStock")->isEnabled());
  EXPECT_TRUE(test::cellule(grille, 0, 3).isEmpty());
  taper("0");
  EXPECT_EQ(fenetre->dialogueLot()->lot().lignes()[0].nombre, 4);
  taper("10000");
  EXPECT_EQ(fenetre->dialogueLot()->lot().lignes()[0].nombre, 4);

  // A plan of a stock that changed since: refused, nothing written.
  cliquer(duLot<QWidget>("CalculerPlan"));
  fenetre->stock().definirCellule(2, StockTimbres::ColonneQuantite, "6");
  BoiteMessage::oublier();
  cliquer(duLot<QWidget>("DiminuerStock"));
  ASSERT_EQ(BoiteMessage::traces().size(), 1);
  EXPECT_EQ(BoiteMessage::traces()[0].texte,
            "Le stock a changé depuis le calcul du plan : calculez-le à nouveau.");
  EXPECT_FALSE(duLot<QWidget>("DiminuerStock")->isEnabled());
  EXPECT_EQ(lireFichier(donnees / "timbres.txt"), StockEcrit);
  EXPECT_TRUE(journal().empty());
  fenetre->stock().definirCellule(2, StockTimbres::ColonneQuantite, "7");
  BoiteMessage::oublier();

  grille->setCurrentIndex(grille->model()->index(1, 1));
  cliquer(duLot<QWidget>("RetirerLigne"));
  ASSERT_EQ(test::lignes(grille), 1);
  EXPECT_EQ(test::cellule(grille, 0, 1), "Lettre France Verte 20 g");
  cliquer(duLot<QWidget>("ViderLot"));
  EXPECT_EQ(test::lignes(grille), 0);
  EXPECT_FALSE(duLot<QWidget>("CalculerPlan")->isEnabled());
  EXPECT_FALSE(duLot<QWidget>("ViderLot")->isEnabled());
}

// "À garder" from the stock tab: Ctrl+G on a row marks it, the grid says so, the batch's plan
// leaves it, and the mark is saved with the stock; Ctrl+G again takes it off.
TEST_F(FenetreLotTest, LigneAGarderDepuisLOngletStock)
{
  fenetre->onglets()->setCurrentIndex(1);
  auto* grille = controle<QTableView>("GrilleTimbres");
  test::cliquerCellule(grille, 0, 0);
  QTest::keyClick(grille, Qt::Key_G, Qt::ControlModifier);
  EXPECT_TRUE(fenetre->stock().aGarder(1));
  EXPECT_TRUE(test::cellule(grille, 0, 3).contains("« À garder »"));
  EXPECT_TRUE(test::cellule(grille, 5, 3).contains("« À garder »")); // the sheet of the file
  EXPECT_FALSE(test::cellule(grille, 1, 3).contains("« À garder »"));

  fenetre->onglets()->setCurrentIndex(0);
  ASSERT_NO_FATAL_FAILURE(lettreVerte());
  ajouter(2);
  cliquer(duLot<QWidget>("CalculerPlan"));
  const QString affranchissement = test::cellule(duLot<QTableView>("GrilleLot"), 0, 3);
  EXPECT_TRUE(affranchissement.startsWith("2 enveloppes : ")) << affranchissement.toStdString();
  EXPECT_FALSE(affranchissement.contains("1,52 €")) << affranchissement.toStdString();

  fermer();
  const std::string ecrit = lireFichier(donnees / "timbres.txt");
  EXPECT_EQ(ecrit.rfind("1.52\r\n\r\n15 garder\r\n", 0), 0u) << ecrit;

  ASSERT_NO_FATAL_FAILURE(demarrer());
  EXPECT_TRUE(fenetre->stock().aGarder(1));
  fenetre->onglets()->setCurrentIndex(1);
  grille = controle<QTableView>("GrilleTimbres");
  test::cliquerCellule(grille, 0, 0);
  QTest::keyClick(grille, Qt::Key_G, Qt::ControlModifier);
  EXPECT_FALSE(fenetre->stock().aGarder(1));
  fermer();
  EXPECT_EQ(lireFichier(donnees / "timbres.txt"), StockEcrit);
}

} // namespace
} // namespace oblitrix
