// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/BoiteMessage.h"
#include "app/Demarrage.h"
#include "app/DialogueHistorique.h"
#include "app/DialogueImpression.h"
#include "app/EtatApplication.h"
#include "app/FenetreDeTest.h"
#include "app/FrmTimbres.h"
#include "app/GrilleVue.h"
#include "app/Parametres.h"
#include "app/TexteDuPdf.h"
#include "base/Nombres.h"
#include "stock/AnnulationDiminution.h"
#include "stock/JournalStock.h"
#include "stock/StockTimbres.h"
#include "support/ApplicationTest.h"
#include "support/DossierTemporaire.h"

#include <QAbstractButton>
#include <QDate>
#include <QFile>
#include <QLocale>
#include <QMessageBox>
#include <QProcess>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <filesystem>

namespace oblitrix {
namespace {

using test::TexteDuPdf;

using test::lireFichier;

// 5 × 1,00 €, 10 × 0,20 €, 4 × 0,50 €, as the program writes the file.
constexpr const char* StockEcrit =
    "1.00\r\n\r\n5\r\n\r\n0.20\r\n\r\n10\r\n\r\n0.50\r\n\r\n4\r\n\r\n";

// The window started over a stock file as the program writes it, and its journal.
class FenetreJournalTest : public test::FenetreDeTest
{
protected:
  void SetUp() override
  {
    FenetreDeTest::SetUp();
    donnees.ecrire("timbres.txt", StockEcrit);
    ASSERT_NO_FATAL_FAILURE(demarrer());
  }

  void TearDown() override
  {
    fermer();
    EXPECT_EQ(BoiteMessage::reponsesEnAttente(), 0);
    FenetreDeTest::TearDown();
  }

  // A search on the postage tab, then its solution taken out of the stock, answered Yes.
  void diminuer()
  {
    fenetre->onglets()->setCurrentIndex(0);
    QTest::mouseClick(controle<QWidget>("Lancer"), Qt::LeftButton);
    BoiteMessage::oublier();
    BoiteMessage::definirProchaineReponse(QMessageBox::Yes);
    QTest::mouseClick(controle<QWidget>("CommandeRésultat"), Qt::LeftButton);
    ASSERT_EQ(BoiteMessage::traces().size(), 1);
    BoiteMessage::oublier();
  }

  test::DossierTemporaire sorties;
};

// A decrement is written and journaled at once; the button and Ctrl+Z on the postage tab each
// put one back after the question, leaving the stock file as it was, byte for byte; the stock
// tab lists the decrements and prints the month's.
TEST_F(FenetreJournalTest, DiminutionAnnuleeParLeBoutonEtCtrlZPuisHistorique)
{
  diminuer();
  const std::string diminue = lireFichier(donnees / "timbres.txt");
  ASSERT_NE(diminue, StockEcrit);
  ASSERT_EQ(journal().size(), 1u);
  EXPECT_EQ(journal()[0].nature, NatureJournal::Diminution);
  const QString totalDiminue = controle<QWidget>("TotalEuros")->property("text").toString();

  BoiteMessage::definirProchaineReponse(QMessageBox::Yes);
  QTest::mouseClick(controle<QWidget>("AnnulerDiminution"), Qt::LeftButton);
  ASSERT_EQ(BoiteMessage::traces().size(), 1);
  EXPECT_EQ(BoiteMessage::traces()[0].icone, QMessageBox::Question);
  EXPECT_TRUE(BoiteMessage::traces()[0].texte.startsWith(
      QStringLiteral("Remettre dans le stock les timbres de la diminution du ")))
      << BoiteMessage::traces()[0].texte.toStdString();
  EXPECT_EQ(lireFichier(donnees / "timbres.txt"), StockEcrit);
  EXPECT_EQ(fenetre->stock().cellule(1, StockTimbres::ColonneQuantite), "5");
  EXPECT_NE(controle<QWidget>("TotalEuros")->property("text").toString(), totalDiminue);

  // Ctrl+Z on the postage tab, the focus on one of its buttons.
  diminuer();
  ASSERT_EQ(lireFichier(donnees / "timbres.txt"), diminue);
  QWidget* lancer = controle<QWidget>("Lancer");
  lancer->setFocus();
  BoiteMessage::definirProchaineReponse(QMessageBox::Yes);
  QTest::keyClick(lancer, Qt::Key_Z, Qt::ControlModifier);
  ASSERT_EQ(BoiteMessage::traces().size(), 1);
  EXPECT_EQ(lireFichier(donnees / "timbres.txt"), StockEcrit);

  // No to the question: the decrement stays.
  diminuer();
  BoiteMessage::definirProchaineReponse(QMessageBox::No);
  QTest::mouseClick(controle<QWidget>("AnnulerDiminution"), Qt::LeftButton);
  EXPECT_EQ(lireFichier(donnees / "timbres.txt"), diminue);

  const std::vector<EnregistrementJournal> lus = journal();
  ASSERT_EQ(lus.size(), 5u);
  EXPECT_EQ(lus[1].nature, NatureJournal::Annulation);
  EXPECT_EQ(lus[1].annule, 1);
  EXPECT_EQ(lus[3].annule, 3);

  fenetre->onglets()->setCurrentIndex(1);
  QTest::mouseClick(controle<QWidget>("HistoriqueDiminutions"), Qt::LeftButton);
  DialogueHistorique* historique = fenetre->historique();
  ASSERT_NE(historique, nullptr);
  EXPECT_TRUE(historique->isVisible());
  auto* liste = historique->findChild<QTableView*>(QStringLiteral("ListeDiminutions"));
  ASSERT_NE(liste, nullptr);
  ASSERT_EQ(test::lignes(liste), 3);
  ASSERT_TRUE(lus[4].envoi);
  const QString prix = QString::fromStdString(FormatDeuxDecimales(lus[4].envoi->prix));
  const QString timbres = QString::fromStdString(TexteTimbres(lus[4]));
  EXPECT_FALSE(timbres.isEmpty());
  EXPECT_EQ(test::cellule(liste, 0, 0), QString::fromStdString(DateLisible(lus[4].date)));
  EXPECT_EQ(test::cellule(liste, 0, 1), QStringLiteral("Lettre France Rapide 20 g"));
  EXPECT_EQ(test::cellule(liste, 0, 2), prix + QStringLiteral(" €"));
  EXPECT_EQ(test::cellule(liste, 0, 3), timbres);
  EXPECT_EQ(test::cellule(liste, 0, 4), QString());
  EXPECT_EQ(test::cellule(liste, 1, 4), QStringLiteral("annulée"));
  EXPECT_EQ(test::cellule(liste, 2, 4), QStringLiteral("annulée"));

  // The month's decrements on paper (a PDF without a printer), those undone left out.
  const QString pdf = QString::fromStdString((sorties / "diminutions.pdf").string());
  BoiteMessage::oublier();
  BoiteMessage::definirProchaineReponse(QMessageBox::Yes);
  DialogueImpression::repondrePdf(pdf);
  QTest::mouseClick(historique->findChild<QAbstractButton*>(QStringLiteral("ImprimerDiminutions")),
                    Qt::LeftButton);
  ASSERT_EQ(BoiteMessage::traces().size(), 1) << BoiteMessage::traces().back().texte.toStdString();
  EXPECT_EQ(BoiteMessage::traces()[0].texte,
            QStringLiteral("Impression des diminutions du mois ?"));
  ASSERT_TRUE(QFile::exists(pdf));
  const QString texte = TexteDuPdf(pdf);
  const QString mois = QLocale(QLocale::French).standaloneMonthName(QDate::currentDate().month());
  EXPECT_TRUE(texte.contains(QStringLiteral("Diminutions du stock en ") + mois))
      << texte.toStdString();
  EXPECT_EQ(texte.count(QStringLiteral("Lettre France Rapide 20 g")), 1) << texte.toStdString();
  EXPECT_TRUE(texte.contains(timbres)) << texte.toStdString();
}

// A row changed since the decrement: the undo says why and asks nothing, the file stays.
TEST_F(FenetreJournalTest, AnnulationRefuseeQuandLaLigneAChange)
{
  diminuer();
  const int ligne = journal().at(0).lignes.at(0).rang;
  fenetre->stock().definirCellule(ligne, StockTimbres::ColonneQuantite, "40");
  const std::string fichier = lireFichier(donnees / "timbres.txt");

  QTest::mouseClick(controle<QWidget>("AnnulerDiminution"), Qt::LeftButton);

  ASSERT_EQ(BoiteMessage::traces().size(), 1);
  EXPECT_EQ(BoiteMessage::traces()[0].icone, QMessageBox::Warning);
  EXPECT_TRUE(BoiteMessage::traces()[0].texte.contains(QStringLiteral("ne peut pas être annulée")))
      << BoiteMessage::traces()[0].texte.toStdString();
  EXPECT_EQ(fenetre->stock().cellule(ligne, StockTimbres::ColonneQuantite), "40");
  EXPECT_EQ(lireFichier(donnees / "timbres.txt"), fichier);
  EXPECT_EQ(journal().size(), 1u);
}

// A journal that cannot be written does not stop the decrement: the stock is saved, the user
// told.
TEST_F(FenetreJournalTest, JournalImpossibleSignaleDansLaFenetre)
{
  std::filesystem::create_directory(donnees / "journal.csv");
  fenetre->onglets()->setCurrentIndex(0);
  QTest::mouseClick(controle<QWidget>("Lancer"), Qt::LeftButton);
  BoiteMessage::oublier();
  BoiteMessage::definirProchaineReponse(QMessageBox::Yes);
  QTest::mouseClick(controle<QWidget>("CommandeRésultat"), Qt::LeftButton);

  ASSERT_EQ(BoiteMessage::traces().size(), 2);
  EXPECT_EQ(BoiteMessage::traces()[1].titre, QStringLiteral("Journal du stock"));
  EXPECT_NE(lireFichier(donnees / "timbres.txt"), StockEcrit);
}

} // namespace
} // namespace oblitrix
