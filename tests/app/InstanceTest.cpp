// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Instance.h"

#include "support/ApplicationTest.h"
#include "support/DossierTemporaire.h"

#include <QSignalSpy>

namespace oblitrix {
namespace {

TEST(InstanceTest, UnSecondDemarrageRameneLePremierAuPremierPlan)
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

TEST(InstanceTest, LeDossierEstLibreDesQueLePremierSArrete)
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

} // namespace
} // namespace oblitrix
