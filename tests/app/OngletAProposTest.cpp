// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>

#include "EnvironnementOnglets.h"
#include "app/OngletAPropos.h"

namespace oblitrix {
namespace {

class OngletAProposTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    onglet.show();
    onglet.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&onglet));
    nom = onglet.findChild<QLineEdit*>("txtMaj1");
    motDePasse = onglet.findChild<QLineEdit*>("txtMaj2");
    commande = onglet.findChild<QPushButton*>("RechercherNouvelleVersion");
    ASSERT_TRUE(nom && motDePasse && commande);
  }

  OngletAPropos onglet{QStringLiteral("1.1.4"), QStringLiteral("http://exemple.fr/timbres.htm")};
  QLineEdit* nom = nullptr;
  QLineEdit* motDePasse = nullptr;
  QPushButton* commande = nullptr;
};

TEST_F(OngletAProposTest, LaMiseAJourAttendLesDeuxIdentifiants)
{
  struct Cas
  {
    const char* nom;
    const char* motDePasse;
    bool actif;
  };
  const Cas cas[] = {
      {"", "", false}, {"jean", "", false}, {"", "secret", false}, {"jean", "secret", true}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::string(c.nom) + "/" + c.motDePasse);
    nom->clear();
    motDePasse->clear();
    QTest::keyClicks(nom, c.nom);
    QTest::keyClicks(motDePasse, c.motDePasse);
    EXPECT_EQ(commande->isEnabled(), c.actif);
  }
  onglet.setIdentifiants({}, QStringLiteral("x"));
  EXPECT_FALSE(commande->isEnabled());
  onglet.setIdentifiants(QStringLiteral("a"), QStringLiteral("x"));
  EXPECT_TRUE(commande->isEnabled());
  QSignalSpy demande(&onglet, &OngletAPropos::miseAJourDemandee);
  QTest::mouseClick(commande, Qt::LeftButton);
  EXPECT_EQ(demande.count(), 1);
}

TEST_F(OngletAProposTest, IdentifiantsDeDeuxCentsCaracteresEtMotDePasseMasque)
{
  EXPECT_EQ(nom->maxLength(), 200);
  EXPECT_EQ(motDePasse->maxLength(), 200);
  EXPECT_EQ(motDePasse->echoMode(), QLineEdit::Password);
  EXPECT_EQ(nom->accessibleName(), "Nom utilisateur");
  EXPECT_EQ(motDePasse->accessibleName(), "Mot de passe");
  EXPECT_EQ(commande->text(), "Lancer la mise à jour");
  EXPECT_EQ(commande->toolTip(), "Télécharger les nouveaux tarifs par internet");
}

TEST_F(OngletAProposTest, QuitterUnChampTransmetSonTexte)
{
  QSignalSpy nomSaisi(&onglet, &OngletAPropos::nomUtilisateurSaisi);
  QSignalSpy motDePasseSaisi(&onglet, &OngletAPropos::motDePasseSaisi);
  nom->setFocus();
  QTest::keyClicks(nom, "jean");
  motDePasse->setFocus();
  ASSERT_EQ(nomSaisi.count(), 1);
  EXPECT_EQ(nomSaisi[0][0].toString(), "jean");
  QTest::keyClicks(motDePasse, "s3cr");
  nom->setFocus();
  ASSERT_GE(motDePasseSaisi.count(), 1);
  EXPECT_EQ(motDePasseSaisi.last()[0].toString(), "s3cr");
  EXPECT_EQ(onglet.nomUtilisateur(), "jean");
  EXPECT_EQ(onglet.motDePasse(), "s3cr");
}

TEST_F(OngletAProposTest, OptionsLienEtAnimation)
{
  auto* lancement = onglet.findChild<QCheckBox*>("CheckLancement");
  auto* sonore = onglet.findChild<QCheckBox*>("CheckBoutonSonore");
  EXPECT_TRUE(sonore->isChecked());
  EXPECT_FALSE(lancement->isChecked());
  QSignalSpy sonClique(&onglet, &OngletAPropos::CheckBoutonSonoreClique);
  QSignalSpy lancementClique(&onglet, &OngletAPropos::CheckLancementClique);
  // Set from the settings: no signal.
  onglet.setLancementAuto(true);
  EXPECT_EQ(lancementClique.count(), 0);
  QTest::mouseClick(sonore, Qt::LeftButton);
  ASSERT_EQ(sonClique.count(), 1);
  EXPECT_FALSE(sonClique[0][0].toBool());
  QTest::mouseClick(lancement, Qt::LeftButton);
  ASSERT_EQ(lancementClique.count(), 1);
  EXPECT_FALSE(lancementClique[0][0].toBool());

  auto* lien = onglet.findChild<QLabel*>("nomdusite");
  EXPECT_EQ(lien->text(), "http://exemple.fr/timbres.htm");
  QSignalSpy lienClique(&onglet, &OngletAPropos::nomdusiteClique);
  QTest::mouseClick(lien, Qt::LeftButton);
  EXPECT_EQ(lienClique.count(), 1);

  EXPECT_EQ(onglet.findChild<QLabel*>("lblVersion")->text(), "Version 1.1.4");
  auto* image10 = onglet.findChild<QLabel*>("Image10");
  EXPECT_TRUE(image10->isHidden());
  onglet.basculerAnimation();
  EXPECT_TRUE(image10->isVisible());
  onglet.basculerAnimation();
  EXPECT_TRUE(image10->isHidden());
}

TEST(PlacementOnglet, LesControlesSontOuLaMiseEnPageLesPlaceQuelQueSoitLOnglet)
{
  // Places count from the corner of the tab set, not from the page under its strip.
  QTabWidget onglets;
  onglets.resize(627, 466);
  onglets.addTab(new QWidget, QStringLiteral("  Affranchissement"));
  auto* page = new OngletAPropos(QStringLiteral("1.1.4"), QStringLiteral("http://exemple.fr"));
  onglets.addTab(page, QStringLiteral("Mise à jour/À propos de..."));
  onglets.setCurrentWidget(page);
  onglets.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&onglets));
  struct Cas
  {
    const char* nom;
    QRect twips;
  };
  const Cas cas[] = {
      {"lblTitle", {180, 480, 9045, 480}},
      {"Frame1", {300, 2400, 3795, 3315}},
      {"CheckLancement", {4680, 2400, 4515, 315}},
      {"nomdusite", {180, 6480, 4095, 255}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    auto* controle = page->findChild<QWidget*>(c.nom);
    ASSERT_NE(controle, nullptr);
    const QRect place(controle->mapTo(&onglets, QPoint(0, 0)), controle->size());
    EXPECT_EQ(place, QRect(c.twips.x() / 15, c.twips.y() / 15, c.twips.width() / 15,
                           c.twips.height() / 15));
  }
  // Inside the frame, places count from the frame's corner.
  auto* nom = page->findChild<QWidget*>("txtMaj1");
  EXPECT_EQ(nom->geometry(), QRect(1320 / 15, 1020 / 15, 2355 / 15, 285 / 15));
}

} // namespace
} // namespace oblitrix
