// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Instance.h"

#include "support/ApplicationTest.h"
#include "support/DossierTemporaire.h"
#include "update/plateforme/RelanceQt.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QSysInfo>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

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

// The relaunch after an update waits, through Qt's lock file reader, for the running window to
// end: it must see the window while it runs, and the folder free once it has ended.
TEST(InstanceTest, LaRelanceVoitLaFenetreEnCoursPuisSonDepart)
{
  test::DossierTemporaire dossier;
  const QString chemin = QString::fromStdString(dossier.chemin().string());
  QString verrou;
  {
    Instance fenetre(chemin);
    ASSERT_TRUE(fenetre.prendre());
    verrou = fenetre.cheminVerrou();
    EXPECT_TRUE(VerrouInstanceQt(verrou).Occupee());
    // Process, program and machine, as Qt's reader wants them to tell a killed window.
    QFile fichier(verrou);
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    EXPECT_EQ(fichier.readAll(), QByteArray::number(::getpid()) + "\n" +
                                     QCoreApplication::applicationFilePath().toUtf8() + "\n" +
                                     QSysInfo::machineHostName().toUtf8() + "\n");
  }
  EXPECT_FALSE(VerrouInstanceQt(verrou).Occupee());
  EXPECT_FALSE(QFileInfo::exists(verrou));
}

// A window killed outright leaves its lock file, holder included: the next start takes it.
TEST(InstanceTest, LeVerrouLaisseParUneFenetreTueeEstRepris)
{
  test::DossierTemporaire dossier;
  dossier.ecrire(".oblitrix.lock",
                 "999999999\noblitrix\n" + QSysInfo::machineHostName().toStdString() + "\n");
  Instance suivante(QString::fromStdString(dossier.chemin().string()));
  EXPECT_TRUE(suivante.prendre());
  EXPECT_TRUE(VerrouInstanceQt(suivante.cheminVerrou()).Occupee());
}

TEST(InstanceTest, LaSocketNeSOuvreQuAuSeulUtilisateur)
{
  test::DossierTemporaire dossier;
  Instance premiere(QString::fromStdString(dossier.chemin().string()));
  ASSERT_TRUE(premiere.prendre());
  const QByteArray chemin = QFile::encodeName(premiere.cheminSocket());
  struct stat socket
  {
  };
  ASSERT_EQ(::stat(chemin.constData(), &socket), 0);
  EXPECT_TRUE(S_ISSOCK(socket.st_mode));
  EXPECT_EQ(socket.st_mode & 0777, 0600u);
  EXPECT_EQ(socket.st_uid, ::getuid());
  struct stat dossierSocket
  {
  };
  const QByteArray parent = QFile::encodeName(QFileInfo(premiere.cheminSocket()).absolutePath());
  ASSERT_EQ(::stat(parent.constData(), &dossierSocket), 0);
  EXPECT_EQ(dossierSocket.st_mode & 0077, 0u);
}

TEST(InstanceTest, LaSocketLaisseeParUnProgrammeTueEstReprise)
{
  test::DossierTemporaire dossier;
  const QString chemin = QString::fromStdString(dossier.chemin().string());
  {
    // A killed program leaves a socket file nobody listens on.
    Instance morte(chemin);
    const QByteArray fichier = QFile::encodeName(morte.cheminSocket());
    ::unlink(fichier.constData());
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    ASSERT_LT(static_cast<std::size_t>(fichier.size()), sizeof adresse.sun_path);
    std::memcpy(adresse.sun_path, fichier.constData(), static_cast<std::size_t>(fichier.size()));
    const int abandonnee = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(abandonnee, 0);
    ASSERT_EQ(::bind(abandonnee, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse), 0);
    ::close(abandonnee);
  }
  Instance premiere(chemin);
  ASSERT_TRUE(premiere.prendre());
  QSignalSpy appels(&premiere, &Instance::premierPlanDemande);
  Instance seconde(chemin);
  EXPECT_FALSE(seconde.prendre());
  EXPECT_TRUE(appels.wait(2000) || appels.size() == 1);
}

} // namespace
} // namespace oblitrix
