// SPDX-License-Identifier: GPL-3.0-or-later
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <filesystem>

#include "EnvironnementOnglets.h"
#include "app/BoiteMessage.h"
#include "app/OngletTarifs.h"
#include "base/DossierDonnees.h"
#include "support/DossierTemporaire.h"
#include "tariffs/Destinations.h"
#include "tariffs/Tarifs.h"

namespace oblitrix {
namespace {

using test::cliquerCellule;
using test::taper;

class OngletTarifsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    dossier.copierTarifsDEssai();
    ASSERT_TRUE(destinations.LireLesDestinations(dossier.chemin()).ok());
    ASSERT_TRUE(tarifs.Lirelestarifs(dossier.chemin()).ok());
    BoiteMessage::oublier();
  }

  void ouvrir(const std::filesystem::path& dossierEcriture)
  {
    onglet = std::make_unique<OngletTarifs>(tarifs, destinations,
                                            QString::fromStdString(dossierEcriture.string()));
    onglet->resize(630, 440);
    onglet->show();
    onglet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(onglet.get()));
    onglets = onglet->findChild<QTabWidget*>("OngletsTarifs");
    champ = onglet->findChild<QLineEdit*>("TxtDataEntry2");
    sauve = onglet->findChild<QPushButton*>("BoutonSauveTarifs");
    ASSERT_TRUE(onglets && champ && sauve);
  }
  void SetUpOnglet() { ouvrir(dossier.chemin()); }

  QTableView* grille(const char* nom) const { return onglet->findChild<QTableView*>(nom); }
  QString cellule(const char* nom, int ligne, int colonne) const
  {
    return test::cellule(grille(nom), ligne - 1, colonne);
  }
  void cliquer(const char* nom, int ligne, int colonne)
  {
    onglets->setCurrentWidget(grille(nom));
    cliquerCellule(grille(nom), ligne - 1, colonne);
  }
  bool fichiersPresents(bool presents) const
  {
    for (std::string_view nom : FichiersDonnees) {
      if (std::filesystem::exists(dossier / nom) != presents) {
        return false;
      }
    }
    return true;
  }
  void effacerFichiers() const
  {
    for (std::string_view nom : FichiersDonnees) {
      std::filesystem::remove(dossier / nom);
    }
  }

  test::DossierTemporaire dossier;
  Tarifs tarifs;
  Destinations destinations;
  std::unique_ptr<OngletTarifs> onglet;
  QTabWidget* onglets = nullptr;
  QLineEdit* champ = nullptr;
  QPushButton* sauve = nullptr;
};

TEST_F(OngletTarifsTest, ChaqueOngletInterneMontreSonTableauSesLogosEtSonInfoBulle)
{
  SetUpOnglet();
  QSignalSpy clics(onglet.get(), &OngletTarifs::clic);
  struct Cas
  {
    const char* legende;
    const char* grille;
    const char* infobulle;
    std::array<bool, 7> logos;
  };
  const Cas cas[] = {
      {"Lettre économique et livre",
       "GrilleLettreE",
       "Imprimer le tarif Lettre économique",
       {true, false, false, true, false, true, false}},
      {"Lettre verte",
       "GrilleLettreV",
       "Imprimer le tarif Lettre verte",
       {true, false, false, false, true, false, false}},
      {"Colis rapide",
       "GrilleColisR",
       "Imprimer le tarif Colis rapide",
       {false, true, true, false, false, false, false}},
      {"Colis économique",
       "GrilleColisE",
       "Imprimer le tarif Colis économique",
       {false, true, false, true, false, false, false}},
      {"Zone",
       "GrilleDestinations",
       "Imprimer les zones de destination",
       {false, false, false, false, false, false, false}},
      {"Lettre rapide et suivie",
       "GrilleLettreR",
       "Imprimer le tarif Lettre rapide",
       {true, false, true, false, false, false, true}},
  };
  auto* imprimer = onglet->findChild<QPushButton*>("ImprimerTarif");
  EXPECT_EQ(imprimer->toolTip(), "Imprimer le tarif Lettre rapide");
  EXPECT_TRUE(sauve->isHidden());
  EXPECT_EQ(onglet->findChild<QLineEdit*>("Datetarif")->text(),
            QString::fromStdString(tarifs.Datetarif));
  int index = 1;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.legende);
    const int i = index++ % 6;
    const QRect onglet = onglets->tabBar()->tabRect(i);
    QTest::mouseClick(onglets->tabBar(), Qt::LeftButton, {}, onglet.center());
    EXPECT_EQ(onglets->tabText(i), QString::fromUtf8(c.legende));
    EXPECT_EQ(onglets->currentWidget()->objectName(), c.grille);
    EXPECT_EQ(imprimer->toolTip(), QString::fromUtf8(c.infobulle));
    for (int l = 0; l < 7; ++l) {
      EXPECT_EQ(this->onglet->findChild<QLabel*>(QStringLiteral("logo%1").arg(l))->isVisible(),
                c.logos[static_cast<std::size_t>(l)])
          << "logo " << l;
    }
  }
  EXPECT_EQ(clics.count(), 6);
  // The tables as read: headings in the header, prices with two decimals.
  EXPECT_EQ(test::entete(grille("GrilleLettreR"), 1), "France métropolitaine");
  EXPECT_EQ(cellule("GrilleLettreR", 1, 1),
            QString::fromStdString(tarifs.GrilleLettreR.cellule(1, 1)));
  EXPECT_EQ(test::lignes(grille("GrilleDestinations")),
            destinations.GrilleDestinations.lignes() - 1);
}

TEST_F(OngletTarifsTest, UnPrixTapeAvecUnPointGardeDeuxDecimalesEtMarqueLesTarifs)
{
  tarifs.GrilleLettreR.fixerCellule(2, 1, "1,20");
  SetUpOnglet();
  cliquer("GrilleLettreR", 2, 1);
  ASSERT_TRUE(champ->isVisible());
  EXPECT_EQ(champ->selectedText(), "1,20");
  // The comma the grid shows is typed as it is; a blank is still refused.
  taper(champ, "1, 25");
  EXPECT_EQ(champ->text(), "1,25");
  QTest::keyClick(champ, Qt::Key_Return);
  EXPECT_TRUE(champ->isHidden());
  EXPECT_EQ(cellule("GrilleLettreR", 2, 1), "1,25");
  EXPECT_EQ(tarifs.GrilleLettreR.cellule(2, 1), "1,25");
  EXPECT_TRUE(onglet->BoolSaveTarifs());
  EXPECT_TRUE(sauve->isVisible());
  EXPECT_TRUE(grille("GrilleLettreR")->hasFocus());
}

TEST_F(OngletTarifsTest, LeMemeNombreNeChangeRien)
{
  tarifs.GrilleLettreR.fixerCellule(2, 1, "1,20");
  SetUpOnglet();
  cliquer("GrilleLettreR", 2, 1);
  taper(champ, "1.2");
  QTest::keyClick(champ, Qt::Key_Return);
  EXPECT_EQ(cellule("GrilleLettreR", 2, 1), "1,20");
  EXPECT_FALSE(onglet->BoolSaveTarifs());
  EXPECT_TRUE(sauve->isHidden());
}

TEST_F(OngletTarifsTest, TaperSurUneGrilleJamaisCliqueeEditeCetteGrille)
{
  SetUpOnglet();
  onglets->setCurrentIndex(3);
  QTableView* colis = grille("GrilleColisR");
  colis->setFocus();
  colis->setCurrentIndex(colis->model()->index(1, 2));
  QTest::keyClicks(colis, "9");
  ASSERT_TRUE(champ->isVisible());
  EXPECT_EQ(champ->parentWidget(), colis->viewport());
  EXPECT_EQ(champ->geometry(), colis->visualRect(colis->model()->index(1, 2)));
  EXPECT_EQ(champ->text(), "9");
  EXPECT_EQ(onglet->NomdelaGrille(), "GrilleColisR");
  QTest::keyClick(champ, Qt::Key_Return);
  EXPECT_EQ(cellule("GrilleColisR", 2, 2), "9,00");
  EXPECT_EQ(tarifs.GrilleColisR.cellule(2, 2), "9,00");
  EXPECT_TRUE(onglet->BoolSaveTarifs());
}

TEST_F(OngletTarifsTest, ChangerDOngletInterneValideLaSaisieOuverte)
{
  SetUpOnglet();
  cliquer("GrilleLettreV", 3, 1);
  taper(champ, "7");
  ASSERT_TRUE(onglet->editionOuverte());
  QTest::mouseClick(onglets->tabBar(), Qt::LeftButton, {}, onglets->tabBar()->tabRect(0).center());
  EXPECT_FALSE(onglet->editionOuverte());
  EXPECT_TRUE(champ->isHidden());
  EXPECT_EQ(tarifs.GrilleLettreV.cellule(3, 1), "7,00");
  EXPECT_TRUE(sauve->isVisible());
}

TEST_F(OngletTarifsTest, LeTableauDesDestinationsPrendToutCaractereJusquADix)
{
  SetUpOnglet();
  cliquer("GrilleDestinations", 1, 0);
  ASSERT_TRUE(champ->isVisible());
  QTest::sendKeyEvent(QTest::Click, champ, Qt::Key_unknown, QStringLiteral("Î"), {});
  taper(champ, "le, Nord 1234");
  EXPECT_EQ(champ->text(), "Île, Nord ");
  QTest::keyClick(champ, Qt::Key_Return);
  EXPECT_EQ(cellule("GrilleDestinations", 1, 0), "Île, Nord ");
  EXPECT_EQ(destinations.GrilleDestinations.cellule(1, 0), "Île, Nord ");
  EXPECT_TRUE(sauve->isVisible());
}

TEST_F(OngletTarifsTest, LesFlechesDeplacentLeChampDansLaGrille)
{
  SetUpOnglet();
  QTableView* g = grille("GrilleLettreR");
  const int derniere = g->model()->columnCount() - 1;
  struct Cas
  {
    const char* nom;
    int ligne, colonne;
    bool finDuTexte;
    Qt::Key touche;
    int ligneAttendue, colonneAttendue;
  };
  const Cas cas[] = {
      {"down", 1, 1, false, Qt::Key_Down, 2, 1},
      {"up from the first row", 1, 1, false, Qt::Key_Up, 1, 1},
      {"left from the first column", 2, 0, false, Qt::Key_Left, 2, 0},
      {"left with the whole text selected", 2, 2, false, Qt::Key_Left, 2, 1},
      {"right before the end", 2, 2, false, Qt::Key_Right, 2, 2},
      {"right at the end reaches the last column", 2, derniere - 1, true, Qt::Key_Right, 2,
       derniere},
      {"right from the last column", 2, derniere, true, Qt::Key_Right, 2, derniere},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    cliquer("GrilleLettreR", c.ligne, c.colonne);
    ASSERT_TRUE(champ->isVisible());
    if (c.finDuTexte) {
      QTest::keyClick(champ, Qt::Key_End);
    }
    QTest::keyClick(champ, c.touche);
    EXPECT_TRUE(champ->isVisible());
    EXPECT_EQ(g->currentIndex().row(), c.ligneAttendue - 1);
    EXPECT_EQ(g->currentIndex().column(), c.colonneAttendue);
    EXPECT_EQ(champ->geometry(),
              g->visualRect(g->model()->index(c.ligneAttendue - 1, c.colonneAttendue)));
    onglet->GrilleSaveEdits();
  }
  EXPECT_FALSE(onglet->BoolSaveTarifs());
}

class SauvegardeTest : public OngletTarifsTest
{
protected:
  void modifier()
  {
    cliquer("GrilleLettreR", 1, 1);
    taper(champ, "4.56");
    QTest::keyClick(champ, Qt::Key_Return);
    ASSERT_TRUE(sauve->isVisible());
    effacerFichiers();
  }
};

TEST_F(SauvegardeTest, OuiEcritLesSixFichiersEtCacheLeBouton)
{
  SetUpOnglet();
  modifier();
  BoiteMessage::definirProchaineReponse(QMessageBox::Yes);
  QSignalSpy clics(onglet.get(), &OngletTarifs::clic);
  QTest::mouseClick(sauve, Qt::LeftButton);
  ASSERT_EQ(BoiteMessage::traces().size(), 1);
  EXPECT_EQ(BoiteMessage::traces()[0].titre, "Sauvegarde des tarifs");
  EXPECT_EQ(BoiteMessage::traces()[0].texte,
            "Attention : les tarifs vont être modifiés par vos saisies. Confirmez ?");
  EXPECT_EQ(clics.count(), 1);
  EXPECT_TRUE(fichiersPresents(true));
  EXPECT_NE(test::lireFichier(dossier / "lrapide.txt").find("\t4,56\t"), std::string::npos);
  EXPECT_TRUE(sauve->isHidden());
  EXPECT_FALSE(onglet->BoolSaveTarifs());
}

TEST_F(SauvegardeTest, NonNEcritRienEtGardeLeBouton)
{
  SetUpOnglet();
  modifier();
  BoiteMessage::definirProchaineReponse(QMessageBox::No);
  QTest::mouseClick(sauve, Qt::LeftButton);
  EXPECT_TRUE(fichiersPresents(false));
  EXPECT_TRUE(sauve->isVisible());
  EXPECT_TRUE(onglet->BoolSaveTarifs());
  // The closing question then asks again; No still writes nothing.
  BoiteMessage::oublier();
  BoiteMessage::definirProchaineReponse(QMessageBox::No);
  EXPECT_TRUE(onglet->QuestionFermeture().ok());
  ASSERT_EQ(BoiteMessage::traces().size(), 1);
  EXPECT_EQ(BoiteMessage::traces()[0].icone, QMessageBox::Information);
  EXPECT_TRUE(fichiersPresents(false));
}

TEST_F(SauvegardeTest, UnEnregistrementEnEchecDitPourquoiEtGardeLesModifications)
{
  // The files go to a folder that does not exist.
  ouvrir(dossier / "absent");
  modifier();
  BoiteMessage::definirProchaineReponse(QMessageBox::Yes);
  BoiteMessage::definirProchaineReponse(QMessageBox::Ok);
  QTest::mouseClick(sauve, Qt::LeftButton);
  ASSERT_EQ(BoiteMessage::traces().size(), 2);
  const BoiteMessage::Trace& echec = BoiteMessage::traces()[1];
  EXPECT_EQ(echec.icone, QMessageBox::Warning);
  EXPECT_TRUE(echec.texte.startsWith("Les tarifs n'ont pas pu être sauvegardés."))
      << echec.texte.toStdString();
  EXPECT_TRUE(echec.texte.contains("lrapide.txt")) << echec.texte.toStdString();
  EXPECT_TRUE(sauve->isVisible());
  EXPECT_TRUE(onglet->BoolSaveTarifs());
}

} // namespace
} // namespace oblitrix
