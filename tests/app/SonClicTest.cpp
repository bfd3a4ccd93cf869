#include "ApplicationTest.h"

#include "app/Instance.h"
#include "app/SignalArret.h"
#include "app/SonClic.h"
#include "support/DossierTemporaire.h"

#include <QSignalSpy>
#include <QTest>

#include <csignal>

namespace oblitrix {
namespace {

TEST(SonClicTest, PlaysOnlyWhenSoundsAreOn)
{
  SonClic son;
  son.SonBouton();
  EXPECT_EQ(son.clicsJoues(), 1);
  son.setActif(false);
  son.SonBouton();
  son.SonBouton();
  EXPECT_EQ(son.clicsJoues(), 1);
  son.setActif(true);
  son.SonBouton();
  EXPECT_EQ(son.clicsJoues(), 2);
}

TEST(InstanceTest, ASecondStartBringsTheFirstToTheFront)
{
  test::DossierTemporaire dossier;
  const QString chemin = QString::fromStdString(dossier.chemin().string());
  Instance premiere(chemin);
  ASSERT_TRUE(premiere.prendre());
  QSignalSpy appels(&premiere, &Instance::premierPlanDemande);

  Instance seconde(chemin);
  EXPECT_FALSE(seconde.prendre());
  EXPECT_TRUE(appels.wait(2000) || appels.size() == 1);

  // Another data folder is another program.
  test::DossierTemporaire autre;
  Instance ailleurs(QString::fromStdString(autre.chemin().string()));
  EXPECT_TRUE(ailleurs.prendre());
  EXPECT_NE(ailleurs.nomServeur(), premiere.nomServeur());
}

TEST(InstanceTest, TheFolderIsFreeAgainOnceTheFirstEnds)
{
  test::DossierTemporaire dossier;
  const QString chemin = QString::fromStdString(dossier.chemin().string());
  {
    Instance premiere(chemin);
    ASSERT_TRUE(premiere.prendre());
  }
  Instance suivante(chemin);
  EXPECT_TRUE(suivante.prendre());
}

TEST(SignalArretTest, TermAndHangUpAskForTheClosingSequence)
{
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(signal);
    SignalArret arret;
    QSignalSpy demandes(&arret, &SignalArret::arretDemande);
    std::raise(signal);
    EXPECT_TRUE(demandes.wait(5000));
  }
}

} // namespace
} // namespace oblitrix
