// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/BoiteMessage.h"
#include "app/Chrome.h"
#include "app/Demarrage.h"
#include "app/EtatApplication.h"
#include "app/FenetreDeTest.h"
#include "app/FrmTimbres.h"
#include "app/GrilleVue.h"
#include "app/OngletTarifs.h"
#include "app/Parametres.h"
#include "base/FichiersDonnees.h"
#include "solver/Solveur.h"
#include "stock/StockTimbres.h"
#include "support/ApplicationTest.h"
#include "support/Attente.h"
#include "support/DossierTemporaire.h"
#include "support/LocaleFrancaise.h"
#include "tariffs/Affranchissement.h"
#include "tariffs/Destinations.h"
#include "tariffs/Tarifs.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <array>
#include <filesystem>
#include <functional>
#include <string>

// The assembled window as a French desk uses it: what is typed and clicked in the grids, the
// solutions and the stock, and the files that come out of it.
namespace oblitrix {
namespace {

using test::attendre;

class FenetreSaisiesTest : public test::FenetreDeTest
{
protected:
  void SetUp() override
  {
    FenetreDeTest::SetUp();
    Chrome::remplacerOuvreur([](const QUrl&) {});
  }

  // The window started over this stock file.
  void demarrer(const std::string& stock)
  {
    donnees.ecrire("timbres.txt", stock);
    FenetreDeTest::demarrer();
  }

  // The grid of a tariff table, its inner tab shown on the tariffs tab.
  QTableView* grilleTarifs(const char* nom)
  {
    fenetre->onglets()->setCurrentIndex(2);
    auto* grille = controle<QTableView>(nom);
    controle<QTabWidget>("OngletsTarifs")->setCurrentWidget(grille);
    return grille;
  }

  QTableView* grilleStock()
  {
    fenetre->onglets()->setCurrentIndex(1);
    return controle<QTableView>("GrilleTimbres");
  }
};

// A destination name longer than can be typed is left whole by a click and a move away, and
// nothing is marked to save.
TEST_F(FenetreSaisiesTest, UneZoneCliqueePuisQuitteeResteEntiere)
{
  demarrer("");
  QTableView* zones = grilleTarifs("GrilleDestinations");
  const int ligne = test::ligneDe(zones, 0, QStringLiteral("Nouvelle-Calédonie"));
  ASSERT_GE(ligne, 0);
  auto* champ = controle<QLineEdit>("TxtDataEntry2");

  test::cliquerCellule(zones, ligne, 0);
  ASSERT_TRUE(champ->isVisible());
  EXPECT_EQ(champ->text(), "Nouvelle-Calédonie");
  test::cliquerCellule(zones, ligne + 1, 1);
  EXPECT_EQ(test::cellule(zones, ligne, 0), "Nouvelle-Calédonie");
  EXPECT_EQ(fenetre->destinations().GrilleDestinations.cellule(ligne + 1, 0), "Nouvelle-Calédonie");
  EXPECT_FALSE(fenetre->ongletTarifs()->BoolSaveTarifs());
  EXPECT_FALSE(controle<QPushButton>("BoutonSauveTarifs")->isVisible());

  // Closing asks nothing and leaves the destination file as it was.
  const std::string avant = test::lireFichier(donnees / "Destinations.txt");
  fenetre->close();
  EXPECT_TRUE(fenetre->fermee());
  EXPECT_TRUE(BoiteMessage::traces().isEmpty());
  EXPECT_EQ(test::lireFichier(donnees / "Destinations.txt"), avant);
}

// The comma the grids show can be typed: "1,5" in the stock is 1,50, "3,50" in a tariff 3,50.
TEST_F(FenetreSaisiesTest, UneVirguleTapeeEstUnSeparateurDecimal)
{
  demarrer("");
  QTableView* stock = grilleStock();
  auto* texte = controle<QLineEdit>("TxtDataEntry");
  test::cliquerCellule(stock, 3, 0);
  ASSERT_TRUE(texte->isVisible());
  QTest::keyClicks(texte, QStringLiteral("1,5"));
  EXPECT_EQ(texte->text(), "1,5");
  QTest::keyClick(texte, Qt::Key_Return);
  ASSERT_TRUE(attendre([&] { return texte->isHidden(); }));
  EXPECT_EQ(test::cellule(stock, 3, 0), "1,50");
  EXPECT_EQ(fenetre->stock().cellule(4, 0), "1,50");

  QTableView* lettres = grilleTarifs("GrilleLettreR");
  auto* champ = controle<QLineEdit>("TxtDataEntry2");
  test::cliquerCellule(lettres, 0, 1);
  ASSERT_TRUE(champ->isVisible());
  QTest::keyClicks(champ, QStringLiteral("3,50"));
  QTest::keyClick(champ, Qt::Key_Return);
  ASSERT_TRUE(attendre([&] { return champ->isHidden(); }));
  EXPECT_EQ(test::cellule(lettres, 0, 1), "3,50");
  EXPECT_TRUE(fenetre->ongletTarifs()->BoolSaveTarifs());

  BoiteMessage::definirProchaineReponse(QMessageBox::Yes);
  fenetre->close();
  EXPECT_NE(test::lireFichier(donnees / "timbres.txt").find("1.50\r\n\r\n\r\n\r\n"),
            std::string::npos);
  EXPECT_NE(test::lireFichier(donnees / "lrapide.txt").find("\r\n20\t3,50\t"), std::string::npos);
}

// Two stock rows of the same value: each loses the stamps the solution took from it; the
// solutions then come from what is left, and nothing more can be taken.
TEST_F(FenetreSaisiesTest, DiminuerDeuxLignesDeMemeValeur)
{
  // 0,50 × 4 and 0,50 × 3: the 3,47 of a 20 g letter takes all seven.
  demarrer("0.50\r\n\r\n4\r\n\r\n0.50\r\n\r\n3\r\n\r\n");
  controle<QPushButton>("Lancer")->click();
  auto* detail = controle<QTableView>("GrilleRésultat");
  ASSERT_EQ(test::lignes(detail), 2);
  int pris = 0;
  for (int d = 0; d < 2; ++d) {
    EXPECT_EQ(test::cellule(detail, d, 0), "0,50");
    pris += test::cellule(detail, d, 2).toInt();
  }
  EXPECT_EQ(pris, 7);

  const QString question = QString::fromUtf8(": %1 × 0,50 €, %2 × 0,50 € ?")
                               .arg(test::cellule(detail, 0, 2), test::cellule(detail, 1, 2));
  BoiteMessage::definirProchaineReponse(QMessageBox::Yes);
  QTest::mouseClick(controle<QPushButton>("CommandeRésultat"), Qt::LeftButton);
  // The question named the stamps it took.
  ASSERT_EQ(BoiteMessage::traces().size(), 1);
  EXPECT_TRUE(BoiteMessage::traces()[0].texte.endsWith(question))
      << BoiteMessage::traces()[0].texte.toStdString();
  EXPECT_EQ(fenetre->stock().cellule(1, 2), "0");
  EXPECT_EQ(fenetre->stock().cellule(2, 2), "0");
  ASSERT_TRUE(attendre([&] { return !controle<QPushButton>("CommandeRésultat")->isVisible(); }));
  EXPECT_EQ(fenetre->solveur().liste().contientSolution(), false);
  EXPECT_EQ(controle<QLabel>("TotalEuros")->text(), "0,00");
  fenetre->close();
  EXPECT_EQ(test::lireFichier(donnees / "timbres.txt"),
            "0.50\r\n\r\n0\r\n\r\n0.50\r\n\r\n0\r\n\r\n");
}

// A solution listed before the stock lost some of its stamps is refused whole, before any
// question, naming what is missing; nothing is taken and the status line says nothing was.
TEST_F(FenetreSaisiesTest, UneDiminutionQueLeStockNePaiePlusEstRefusee)
{
  // 0,50 × 4 and 0,50 × 3: the 3,47 of a 20 g letter takes all seven.
  demarrer("0.50\r\n\r\n4\r\n\r\n0.50\r\n\r\n3\r\n\r\n");
  controle<QPushButton>("Lancer")->click();
  ASSERT_TRUE(controle<QPushButton>("CommandeRésultat")->isVisible());

  // Meanwhile the second row is brought down to 1 in the stock tab.
  QTableView* stock = grilleStock();
  auto* texte = controle<QLineEdit>("TxtDataEntry");
  test::cliquerCellule(stock, 1, 2);
  ASSERT_TRUE(texte->isVisible());
  texte->selectAll();
  QTest::keyClicks(texte, QStringLiteral("1"));
  QTest::keyClick(texte, Qt::Key_Return);
  ASSERT_EQ(fenetre->stock().cellule(2, 2), "1");

  fenetre->onglets()->setCurrentIndex(0);
  BoiteMessage::oublier();
  QTest::mouseClick(controle<QPushButton>("CommandeRésultat"), Qt::LeftButton);
  ASSERT_EQ(BoiteMessage::traces().size(), 1);
  EXPECT_EQ(BoiteMessage::traces()[0].icone, QMessageBox::Warning);
  EXPECT_TRUE(BoiteMessage::traces()[0].texte.startsWith(
      QStringLiteral("Le stock ne contient plus tous les timbres de cette solution : il manque 2 "
                     "× 0,50 €")))
      << BoiteMessage::traces()[0].texte.toStdString();
  BoiteMessage::oublier();
  EXPECT_EQ(fenetre->stock().cellule(1, 2), "4");
  EXPECT_EQ(fenetre->stock().cellule(2, 2), "1");
  EXPECT_EQ(controle<QLabel>("LigneEtat")->text().trimmed(), QString());
}

// Enter lists the solutions; a click on one of them then takes the focus from the weight,
// which must not compute again and empty the list under the pointer.
TEST_F(FenetreSaisiesTest, UneSolutionSeCliqueApresEntree)
{
  // 4,57 for 50 g: two passes pay it, from 2,00 and from 1,00.
  demarrer("2.00\r\n\r\n3\r\n\r\n1.00\r\n\r\n5\r\n\r\n0.50\r\n\r\n4\r\n\r\n0.20\r\n\r\n10\r\n\r\n");
  auto* poids = controle<QLineEdit>("Poids");
  poids->setFocus();
  poids->selectAll();
  QTest::keyClicks(poids, QStringLiteral("50"));
  QTest::keyClick(poids, Qt::Key_Return);
  auto* soluces = controle<QTableView>("GrilleSoluces");
  ASSERT_TRUE(attendre([&] { return test::lignes(soluces) > 1; }));
  ASSERT_TRUE(poids->hasFocus());
  const int lignes = test::lignes(soluces);
  const QString valeur = test::cellule(soluces, 1, 0);

  test::cliquerCellule(soluces, 1, 0);
  EXPECT_FALSE(poids->hasFocus());
  EXPECT_EQ(test::lignes(soluces), lignes);
  EXPECT_EQ(fenetre->solveur().ligneSelectionnee(), 2);
  EXPECT_EQ(controle<QLabel>("Libelsoluce1")->text(), valeur);
}

// What is typed in "Poids" is the weight priced, in grams or kilos, or it is refused whole: the
// field marked, the reason shown where the detail goes, no price. A click into the field, even
// while it has the focus, chooses its text, so the next weight replaces it.
TEST_F(FenetreSaisiesTest, LePoidsTapeEstLuOuRefuseEnEntier)
{
  demarrer("");
  QTest::mouseClick(controle<QRadioButton>("OptionFormat1"), Qt::LeftButton);
  auto* poids = controle<QLineEdit>("Poids");
  auto* prix = controle<QLineEdit>("Prix");
  auto* raison = controle<QLabel>("Label15");
  struct Cas
  {
    const char* saisi;
    const char* prix; // Colis, France, in the test tariffs
    bool refuse;
  };
  for (const Cas& cas :
       {Cas{"1 kg", "9,59", false}, Cas{"1,5 kg", "11,19", false}, Cas{"250 g", "5,49", false},
        Cas{"251", "7,59", false}, Cas{"1e3", "", true}, Cas{"1 1,5600 kg", "", true},
        Cas{"-5", "", true}, Cas{"2 kg 300", "", true}}) {
    SCOPED_TRACE(cas.saisi);
    QTest::mouseClick(poids, Qt::LeftButton);
    ASSERT_TRUE(poids->hasFocus());
    QTest::keyClicks(poids, QString::fromUtf8(cas.saisi));
    EXPECT_EQ(poids->text(), QString::fromUtf8(cas.saisi));
    EXPECT_EQ(prix->text(), QString::fromUtf8(cas.prix));
    // Pale yellow when read (red as much as green), pink when refused.
    const QColor fond = poids->palette().color(QPalette::Base);
    EXPECT_EQ(fond.red() > fond.green(), cas.refuse) << fond.name().toStdString();
    EXPECT_EQ(raison->isVisible(), cas.refuse);
    if (cas.refuse) {
      EXPECT_TRUE(raison->text().contains(QStringLiteral("poids"))) << raison->text().toStdString();
      EXPECT_EQ(poids->toolTip(), raison->text());
      EXPECT_EQ(poids->accessibleDescription(), raison->text());
    } else {
      EXPECT_TRUE(poids->toolTip().isEmpty());
    }
  }
  // A second click places the cursor, to mend a weight instead of retyping it.
  QTest::mouseClick(poids, Qt::LeftButton);
  EXPECT_EQ(poids->selectedText(), poids->text());
  QTest::mouseClick(poids, Qt::LeftButton);
  EXPECT_FALSE(poids->hasSelectedText());
}

// The choice list of the label column: Escape gives up, the arrows show the list instead of
// changing the label unseen, what is typed is kept as typed, and every label shows whole.
TEST_F(FenetreSaisiesTest, LaListeDesValeursPermanentes)
{
  demarrer("0.53\r\n\r\n10\r\n20g vert\r\n");
  QTableView* stock = grilleStock();
  auto* liste = controle<QComboBox>("ComboDataEntry");

  test::cliquerCellule(stock, 0, 3);
  ASSERT_TRUE(liste->isVisible());
  EXPECT_EQ(liste->currentText(), "20g vert");
  QTest::keyClicks(liste, QStringLiteral("50g"));
  QTest::keyClick(liste, Qt::Key_Escape);
  EXPECT_FALSE(liste->isVisible());
  EXPECT_EQ(fenetre->stock().ligne(1), (StockTimbres::Ligne{"0,53", "", "10", "20g vert"}));

  test::cliquerCellule(stock, 1, 3);
  ASSERT_TRUE(liste->isVisible());
  QTest::keyClick(liste, Qt::Key_Down);
  EXPECT_TRUE(liste->view()->isVisible());
  EXPECT_EQ(liste->currentText(), "");
  liste->hidePopup();
  test::cliquerCellule(stock, 2, 0);
  EXPECT_EQ(fenetre->stock().cellule(2, 3), "");
  EXPECT_EQ(fenetre->stock().cellule(2, 0), "");

  // "20" begins several labels: refused with a message, the cell as it was; the beginning of
  // one label alone is completed to it.
  test::cliquerCellule(stock, 1, 3);
  ASSERT_TRUE(liste->isVisible());
  QTest::keyClicks(liste, QStringLiteral("20"));
  EXPECT_EQ(liste->currentText(), "20");
  QTest::keyClick(liste, Qt::Key_Return);
  EXPECT_EQ(fenetre->stock().cellule(2, 3), "");
  ASSERT_EQ(BoiteMessage::traces().size(), 1);
  EXPECT_TRUE(BoiteMessage::traces()[0].texte.startsWith(QStringLiteral("« 20 » peut être ")))
      << BoiteMessage::traces()[0].texte.toStdString();
  test::cliquerCellule(stock, 1, 3);
  QTest::keyClicks(liste, QStringLiteral("20G ECO"));
  QTest::keyClick(liste, Qt::Key_Return);
  EXPECT_EQ(fenetre->stock().cellule(2, 3), "20g economique");
  EXPECT_EQ(BoiteMessage::traces().size(), 1);

  const QFontMetrics mesure(liste->view()->font());
  for (int i = 0; i < liste->count(); ++i) {
    EXPECT_GT(liste->view()->minimumWidth(), mesure.horizontalAdvance(liste->itemText(i))) << i;
  }
}

// The counter's faults, typed in the assembled window: Escape gives an edit up in both grids,
// and what no stamp can be is refused with its message, the stock's value unchanged.
TEST_F(FenetreSaisiesTest, EchapEtValeursAbsurdesDansLesGrilles)
{
  demarrer("0.53\r\n\r\n10\r\n\r\n");
  QTableView* stock = grilleStock();
  auto* texte = controle<QLineEdit>("TxtDataEntry");
  const QString total = controle<QLabel>("TotalEuros")->text();
  test::cliquerCellule(stock, 0, 2);
  ASSERT_TRUE(texte->isVisible());
  QTest::keyClicks(texte, QStringLiteral("99"));
  QTest::keyClick(texte, Qt::Key_Escape);
  EXPECT_FALSE(texte->isVisible());
  test::cliquerCellule(stock, 3, 0);
  EXPECT_EQ(fenetre->stock().cellule(1, 2), "10");
  EXPECT_EQ(controle<QLabel>("TotalEuros")->text(), total);

  for (const auto& [colonne, saisi] :
       {std::pair{0, "1e9"}, std::pair{2, "-3"}, std::pair{2, "9999999999"}}) {
    SCOPED_TRACE(saisi);
    BoiteMessage::oublier();
    test::cliquerCellule(stock, 0, colonne);
    texte->selectAll();
    QTest::keyClicks(texte, QString::fromLatin1(saisi));
    QTest::keyClick(texte, Qt::Key_Return);
    EXPECT_EQ(fenetre->stock().ligne(1), (StockTimbres::Ligne{"0,53", "", "10", ""}));
    EXPECT_EQ(controle<QLabel>("TotalEuros")->text(), total);
    ASSERT_EQ(BoiteMessage::traces().size(), 1);
    EXPECT_TRUE(BoiteMessage::traces()[0].texte.startsWith(
        QStringLiteral("« %1 » n'est pas").arg(QString::fromLatin1(saisi).left(10))))
        << BoiteMessage::traces()[0].texte.toStdString();
  }

  // The tariff grid: 9,99 typed over a price, Escape, the postage tab: the price as it was.
  QTableView* lettres = grilleTarifs("GrilleLettreR");
  auto* champ = controle<QLineEdit>("TxtDataEntry2");
  const QString prix = test::cellule(lettres, 0, 1);
  test::cliquerCellule(lettres, 0, 1);
  ASSERT_TRUE(champ->isVisible());
  QTest::keyClicks(champ, QStringLiteral("9,99"));
  QTest::keyClick(champ, Qt::Key_Escape);
  EXPECT_FALSE(champ->isVisible());
  fenetre->onglets()->setCurrentIndex(0);
  EXPECT_EQ(test::cellule(lettres, 0, 1), prix);
  EXPECT_FALSE(fenetre->ongletTarifs()->BoolSaveTarifs());
  EXPECT_EQ(controle<QLineEdit>("Prix")->text(), prix);
}

// A zone code the program does not know is refused and named; a good one, saved, prices the
// destination at once.
TEST_F(FenetreSaisiesTest, CodesDeZoneVerifiesEtPrisAussitot)
{
  demarrer("");
  QTableView* zones = grilleTarifs("GrilleDestinations");
  const int ligne = test::ligneDe(zones, 0, QStringLiteral("Andorre"));
  auto* champ = controle<QLineEdit>("TxtDataEntry2");
  test::cliquerCellule(zones, ligne, 2);
  ASSERT_TRUE(champ->isVisible());
  QTest::keyClicks(champ, QStringLiteral("zz"));
  QTest::keyClick(champ, Qt::Key_Return);
  EXPECT_EQ(test::cellule(zones, ligne, 2), "@");
  ASSERT_EQ(BoiteMessage::traces().size(), 1);
  EXPECT_TRUE(BoiteMessage::traces()[0].texte.startsWith(
      QStringLiteral("« zz » n'est pas un code de zone Lettre. Codes possibles : A, B")))
      << BoiteMessage::traces()[0].texte.toStdString();
  EXPECT_FALSE(fenetre->ongletTarifs()->BoolSaveTarifs());

  // Andorre's letters in zone B, saved: a letter to Andorre costs the zone B price at once.
  test::cliquerCellule(zones, ligne, 2);
  QTest::keyClicks(champ, QStringLiteral("b"));
  QTest::keyClick(champ, Qt::Key_Return);
  EXPECT_EQ(test::cellule(zones, ligne, 2), "B");
  BoiteMessage::definirProchaineReponse(QMessageBox::Yes);
  QTest::mouseClick(controle<QPushButton>("BoutonSauveTarifs"), Qt::LeftButton);
  EXPECT_FALSE(fenetre->ongletTarifs()->BoolSaveTarifs());
  fenetre->onglets()->setCurrentIndex(0);
  auto* international = controle<QComboBox>("ComboInternational");
  const int andorre = international->findText(QStringLiteral("Andorre"));
  ASSERT_GE(andorre, 0);
  fenetre->affranchissement().ChoisirInternational(andorre);
  EXPECT_EQ(fenetre->affranchissement().ColonneCalculee(), 3);
  EXPECT_EQ(fenetre->affranchissement().Prix(), fenetre->tarifs().GrilleLettreR.cellule(1, 3));
}

// Under the French locale of the C library (as QApplication sets it from LANG), the stock
// and the six tables go out of a start and a save exactly as they came in.
TEST_F(FenetreSaisiesTest, LesMontantsTraversentLaFenetreSousLocaleFrancaise)
{
  test::LocaleFrancaise francaise;
  if (!francaise.disponible()) {
    GTEST_SKIP() << "locale fr_FR.UTF-8 absente (scripts/setup la génère)";
  }
  const std::string stock = "1.16\r\n\r\n3\r\n\r\n"
                            "\r\n2.80\r\n4\r\n\r\n"
                            "[20PF]\r\n\r\n5\r\n20g prioritaire\r\n"
                            "0.53\r\n\r\n10\r\n\r\n";
  std::array<std::string, FichiersDonnees.size()> tarifs;
  for (std::size_t i = 0; i < FichiersDonnees.size(); ++i) {
    tarifs[i] = test::lireFichier(donnees / FichiersDonnees[i]);
  }
  demarrer(stock);

  // What the window shows: the cents are there.
  EXPECT_EQ(controle<QLineEdit>("Prix")->text(), "3,47");
  QTableView* grille = grilleStock();
  EXPECT_EQ(test::cellule(grille, 0, 0), "1,16");
  EXPECT_EQ(test::cellule(grille, 1, 1), "2,80");
  EXPECT_EQ(test::cellule(grille, 2, 0), "1,52");
  EXPECT_EQ(controle<QLabel>("TotalEuros")->text(), "18,09");
  QTableView* lettres = grilleTarifs("GrilleLettreR");
  EXPECT_EQ(test::cellule(lettres, 0, 1), "3,47");
  EXPECT_EQ(test::cellule(lettres, 0, 2), "2,25");

  ASSERT_TRUE(fenetre->ongletTarifs()->SauverLesTarifs().ok());
  fenetre->close();
  EXPECT_TRUE(BoiteMessage::traces().isEmpty());
  EXPECT_EQ(test::lireFichier(donnees / "timbres.txt"), stock);
  for (std::size_t i = 0; i < FichiersDonnees.size(); ++i) {
    EXPECT_EQ(test::lireFichier(donnees / FichiersDonnees[i]), tarifs[i]) << FichiersDonnees[i];
  }
}

} // namespace
} // namespace oblitrix
