// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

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
    commande = onglet.findChild<QAbstractButton*>("RechercherNouvelleVersion");
    ASSERT_TRUE(nom && motDePasse && commande);
  }

  OngletAPropos onglet{QStringLiteral("1.1.4"), QStringLiteral("http://exemple.fr/timbres.htm")};
  QLineEdit* nom = nullptr;
  QLineEdit* motDePasse = nullptr;
  QAbstractButton* commande = nullptr;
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
  EXPECT_EQ(commande->accessibleName(), "Lancer la mise à jour");
  EXPECT_EQ(commande->toolTip(), "Télécharger les nouveaux tarifs par internet");
}

// The update's captions change as it goes on: a long one goes on two lines, the command keeps
// its size, and a screen reader reads the caption as the update gives it.
TEST_F(OngletAProposTest, UneLongueLegendeSeCoupeSansChangerLaCommande)
{
  const int largeur = commande->minimumWidth();
  const QString longue = QStringLiteral("Rechercher une nouvelle version");
  onglet.setLegendeMiseAJour(longue);
  EXPECT_EQ(commande->accessibleName(), longue);
  EXPECT_EQ(QString(commande->text()).replace(QLatin1Char('\n'), QLatin1Char(' ')), longue);
  for (const QString& ligne : commande->text().split(QLatin1Char('\n'))) {
    EXPECT_LT(commande->fontMetrics().horizontalAdvance(ligne), largeur) << ligne.toStdString();
  }
  EXPECT_EQ(commande->minimumWidth(), largeur);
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

} // namespace
} // namespace oblitrix
