// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/BoiteMessage.h"
#include "app/Demarrage.h"
#include "app/EtatApplication.h"
#include "app/FenetreDeTest.h"
#include "app/FrmTimbres.h"
#include "app/GrilleVue.h"
#include "app/OngletAPropos.h"
#include "app/OngletStock.h"
#include "app/OngletTarifs.h"
#include "app/Parametres.h"
#include "app/SonClic.h"
#include "stock/StockTimbres.h"
#include "support/ApplicationTest.h"
#include "support/Attente.h"
#include "support/DossierTemporaire.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <string>

namespace oblitrix {
namespace {

// The window as the program starts it: only the postage tab is made at start, the others when
// the user first opens them, and the sound system once the window is up.
class FenetreDemarrageTest : public test::FenetreDeTest
{
protected:
  void TearDown() override
  {
    fermer();
    EXPECT_EQ(BoiteMessage::reponsesEnAttente(), 0);
    FenetreDeTest::TearDown();
  }

  // Opens a tab by a click on its tab, as the user does.
  void ouvrirOnglet(int index)
  {
    QTabBar* barre = fenetre->onglets()->tabBar();
    QTest::mouseClick(barre, Qt::LeftButton, {}, barre->tabRect(index).center());
    ASSERT_EQ(fenetre->onglets()->currentIndex(), index);
  }

  // A control as it is now: a tab not opened yet is not made to find it.
  template <class T> T* controle(const char* nom) const
  {
    T* trouve = fenetre->findChild<T*>(QString::fromUtf8(nom));
    EXPECT_NE(trouve, nullptr) << nom;
    return trouve;
  }
};

TEST_F(FenetreDemarrageTest, LesOngletsCachesSontFaitsALeurPremiereOuverture)
{
  demarrer();
  EXPECT_EQ(fenetre->findChild<OngletStock*>(), nullptr);
  EXPECT_EQ(fenetre->findChild<OngletTarifs*>(), nullptr);
  EXPECT_EQ(fenetre->findChild<OngletAPropos*>(), nullptr);
  // The data are read all the same: the price comes from the tariffs, the stock is counted.
  EXPECT_EQ(controle<QLineEdit>("Prix")->text(), "3,47");
  EXPECT_EQ(fenetre->stock().cellule(1, 2), "5");

  ouvrirOnglet(1);
  ASSERT_NE(fenetre->findChild<OngletStock*>(), nullptr);
  auto* grille = controle<QTableView>("GrilleTimbres");
  ASSERT_NE(grille, nullptr);
  EXPECT_TRUE(grille->isVisible());
  EXPECT_EQ(test::cellule(grille, 0, 0), "1,00");
  EXPECT_EQ(test::cellule(grille, 2, 2), "4");
  EXPECT_EQ(fenetre->findChild<OngletTarifs*>(), nullptr);

  ouvrirOnglet(2);
  ASSERT_NE(fenetre->findChild<OngletTarifs*>(), nullptr);
  EXPECT_TRUE(controle<QWidget>("ImprimerTarif")->isVisible());
}

TEST_F(FenetreDemarrageTest, LOngletAProposMontreLesReglagesLusAuDemarrage)
{
  Parametres::ecrire(Reglage::BoutonsSonores, QStringLiteral("0"));
  Parametres::ecrire(Reglage::LancementAuto, QStringLiteral("1"));
  Parametres::ecrire(Reglage::RechercheExhaustive, QStringLiteral("1"));
  Parametres::ecrire(Reglage::MaxTimbres, QStringLiteral("9"));
  Parametres::ecrire(Reglage::Utilisateur, QStringLiteral("marie"));
  Parametres::ecrireMotDePasse(QStringLiteral("secret"));
  demarrer();
  ASSERT_EQ(fenetre->findChild<OngletAPropos*>(), nullptr);

  ouvrirOnglet(3);
  EXPECT_FALSE(controle<QCheckBox>("CheckBoutonSonore")->isChecked());
  EXPECT_TRUE(controle<QCheckBox>("CheckLancement")->isChecked());
  EXPECT_TRUE(controle<QCheckBox>("CheckExhaustive")->isChecked());
  EXPECT_EQ(controle<QSpinBox>("MaxTimbres")->value(), 9);
  EXPECT_EQ(fenetre->ongletAPropos()->nomUtilisateur(), "marie");
  EXPECT_EQ(fenetre->ongletAPropos()->motDePasse(), "secret");
  EXPECT_TRUE(controle<QAbstractButton>("RechercherNouvelleVersion")->isEnabled());
  // The animation runs on the tab made late as on the one made at start.
  EXPECT_TRUE(fenetre->timer1()->isActive());
}

TEST_F(FenetreDemarrageTest, LeStockDiminueSansOuvrirSonOngletEstEnregistreEtMontre)
{
  demarrer();
  QTest::mouseClick(controle<QPushButton>("Lancer"), Qt::LeftButton);
  ASSERT_GT(test::lignes(controle<QTableView>("GrilleSoluces")), 0);
  BoiteMessage::definirProchaineReponse(QMessageBox::Yes);
  QTest::mouseClick(controle<QPushButton>("CommandeRésultat"), Qt::LeftButton);
  const std::string quantite = fenetre->stock().cellule(1, 2);
  ASSERT_NE(quantite, "5");
  ASSERT_EQ(fenetre->findChild<OngletStock*>(), nullptr);

  ouvrirOnglet(1);
  EXPECT_EQ(test::cellule(controle<QTableView>("GrilleTimbres"), 0, 2).toStdString(), quantite);
  fenetre->close();
  ASSERT_TRUE(fenetre->fermee());
  EXPECT_NE(test::lireFichier(donnees / "timbres.txt"), StockExemple);
}

TEST_F(FenetreDemarrageTest, LeStockEstEnregistreALaFermetureSansOuvrirSonOnglet)
{
  demarrer();
  QTest::mouseClick(controle<QPushButton>("Lancer"), Qt::LeftButton);
  BoiteMessage::definirProchaineReponse(QMessageBox::Yes);
  QTest::mouseClick(controle<QPushButton>("CommandeRésultat"), Qt::LeftButton);
  const std::string quantite = fenetre->stock().cellule(1, 2);
  ASSERT_NE(quantite, "5");
  fenetre->close();
  ASSERT_TRUE(fenetre->fermee());
  EXPECT_EQ(fenetre->findChild<OngletStock*>(), nullptr);
  const std::string relu = test::lireFichier(donnees / "timbres.txt");
  EXPECT_EQ(relu.substr(0, relu.find("\r\n\r\n0.20")), "1.00\r\n\r\n" + quantite);
}

TEST_F(FenetreDemarrageTest, LeSonSePrepareUneFoisLaFenetreAffichee)
{
  demarrer();
  // Not on the way to the first paint, but before a user's first click.
  EXPECT_FALSE(fenetre->sonClic().prepare());
  ATTENDRE_VRAI(fenetre->sonClic().prepare());
  EXPECT_EQ(fenetre->sonClic().clicsJoues(), 0);
}

TEST_F(FenetreDemarrageTest, SonsCoupesAucunePreparationDuSon)
{
  Parametres::ecrire(Reglage::BoutonsSonores, QStringLiteral("0"));
  demarrer();
  QTest::qWait(800);
  EXPECT_FALSE(fenetre->sonClic().prepare());
}

// A price whose exact search would not fit in memory (5 000 € from 99 kinds of 201,01 € to
// 299,99 €, at most 20 stamps): the list comes from the greedy passes, and the postage tab says
// so above it until the next computation, its tooltip why and that the list may hold more
// stamps than the maximum.
TEST_F(FenetreDemarrageTest, RechercheExacteTropVasteDiteAuDessusDesSolutions)
{
  donnees.ecrire("lrapide.txt",
                 "Tarifs d'essai\r\nPoids\tFrance\r\n20\t5000,00\r\n100\t5000,50\r\n");
  std::string lignes;
  for (int r = 1; r <= 99; ++r) {
    lignes += std::to_string(200 + r) + "," + (r < 10 ? "0" : "") + std::to_string(r) +
              "\r\n\r\n20\r\n\r\n";
  }
  donnees.ecrire("timbres.txt", lignes);
  Parametres::ecrire(Reglage::RechercheExhaustive, QStringLiteral("1"));
  Parametres::ecrire(Reglage::MaxTimbres, QStringLiteral("20"));
  demarrer();
  auto* repli = controle<QLabel>("LabelRepliGlouton");
  auto* liste = controle<QTableView>("GrilleSoluces");
  const QRect placeDeLaListe = liste->geometry();
  EXPECT_FALSE(repli->isVisible());

  QTest::mouseClick(controle<QPushButton>("Lancer"), Qt::LeftButton);
  ASSERT_GT(test::lignes(liste), 0);
  EXPECT_TRUE(repli->isVisible());
  EXPECT_TRUE(repli->text().contains(QStringLiteral("recherche rapide")))
      << repli->text().toStdString();
  EXPECT_TRUE(repli->text().contains(QStringLiteral("sans maximum")))
      << repli->text().toStdString();
  EXPECT_TRUE(repli->toolTip().contains(
      QStringLiteral("ne respecte pas le maximum de 20 timbres par enveloppe")))
      << repli->toolTip().toStdString();
  // Above the list, which moves down to make room: nothing covered.
  EXPECT_FALSE(repli->geometry().intersects(liste->geometry()));
  EXPECT_LE(repli->geometry().bottom(), liste->geometry().top());
  EXPECT_EQ(liste->geometry().bottom(), placeDeLaListe.bottom());

  // The next computation clears it: another weight.
  auto* poids = controle<QLineEdit>("Poids");
  poids->setFocus();
  poids->selectAll();
  QTest::keyClicks(poids, "50");
  EXPECT_EQ(controle<QLineEdit>("Prix")->text(), "5000,50");
  EXPECT_FALSE(repli->isVisible());
  EXPECT_EQ(liste->geometry(), placeDeLaListe);

  // An exact search that fits says nothing.
  ouvrirOnglet(3);
  controle<QSpinBox>("MaxTimbres")->setValue(2);
  ouvrirOnglet(0);
  QTest::mouseClick(controle<QPushButton>("Lancer"), Qt::LeftButton);
  EXPECT_FALSE(repli->isVisible());
}

} // namespace
} // namespace oblitrix
