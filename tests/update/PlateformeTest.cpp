// SPDX-License-Identifier: GPL-3.0-or-later
#include <filesystem>
#include <fstream>
#include <thread>

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSettings>
#include <QSysInfo>

#include <gtest/gtest.h>

#include "support/ApplicationCoeur.h"
#include "support/DossierTemporaire.h"
#include "support/ProcessusFictif.h"
#include "update/plateforme/CoffreMotDePasse.h"
#include "update/plateforme/RelanceQt.h"

namespace oblitrix {
namespace {

namespace fs = std::filesystem;
using test::DossierTemporaire;
using test::lireFichier;

QString Q(const fs::path& chemin)
{
  return QFile::decodeName(chemin.c_str());
}

fs::perms Droits(const fs::path& chemin)
{
  return fs::status(chemin).permissions() & fs::perms::mask;
}

TEST(CoffreMotDePasse, AllerRetourParLesReglagesSansLeMotDePasseEnClair)
{
  DossierTemporaire dossier;
  const CoffreMotDePasse coffre(Q(dossier / "config" / "TIMBRES" / "motdepasse.cle"));
  const QString fichierReglages = Q(dossier / "TIMBRES.conf");

  for (const QString& motDePasse :
       {QStringLiteral("s3cret"), QStringLiteral("mot de passe accentué é€"),
        QString(200, QLatin1Char('x'))}) {
    {
      QSettings reglages(fichierReglages, QSettings::IniFormat);
      reglages.setValue(QStringLiteral("MAJ/MOTPASSE"), coffre.Proteger(motDePasse));
    }
    QSettings reglages(fichierReglages, QSettings::IniFormat);
    EXPECT_EQ(coffre.Retrouver(reglages.value(QStringLiteral("MAJ/MOTPASSE")).toString()),
              motDePasse);
    const std::string contenu = lireFichier(dossier / "TIMBRES.conf");
    EXPECT_EQ(contenu.find(motDePasse.toStdString()), std::string::npos) << contenu;
    EXPECT_EQ(contenu.find(QByteArray(motDePasse.toUtf8()).toBase64().toStdString()),
              std::string::npos)
        << contenu;
  }
  EXPECT_EQ(Droits(dossier / "config" / "TIMBRES" / "motdepasse.cle"), fs::perms(0600));
}

TEST(CoffreMotDePasse, ChaqueProtectionEstDifferente)
{
  DossierTemporaire dossier;
  const CoffreMotDePasse coffre(Q(dossier / "motdepasse.cle"));
  const QString a = coffre.Proteger(QStringLiteral("même"));
  const QString b = coffre.Proteger(QStringLiteral("même"));
  EXPECT_NE(a, b) << "a fresh nonce each time";
  EXPECT_EQ(coffre.Retrouver(a), coffre.Retrouver(b));
}

TEST(CoffreMotDePasse, FormesIllisiblesDonnentLeMotDePasseVide)
{
  DossierTemporaire dossier;
  const CoffreMotDePasse coffre(Q(dossier / "motdepasse.cle"));
  const QString forme = coffre.Proteger(QStringLiteral("s3cret"));
  ASSERT_FALSE(forme.isEmpty());
  QString alteree = forme;
  const qsizetype milieu = alteree.size() / 2;
  alteree[milieu] = alteree[milieu] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');

  const QString formes[] = {QString(),
                            QStringLiteral("s3cret"),
                            QStringLiteral("!!!pas du base64!!!"),
                            QStringLiteral("AAAA"),
                            alteree,
                            forme.left(forme.size() - 8)};
  for (const QString& f : formes)
    EXPECT_EQ(coffre.Retrouver(f), QString()) << f.toStdString();

  EXPECT_EQ(coffre.Proteger(QString()), QString());
  // Another user's key (or a key lost) cannot open the form.
  const CoffreMotDePasse autre(Q(dossier / "autre.cle"));
  EXPECT_EQ(autre.Retrouver(forme), QString());
  EXPECT_FALSE(fs::exists(dossier / "autre.cle")) << "reading never creates a key";
}

TEST(CoffreMotDePasse, CleTropPermissiveResserreeEtCleAbimeeRemplacee)
{
  DossierTemporaire dossier;
  const fs::path cle = dossier / "motdepasse.cle";
  const CoffreMotDePasse coffre(Q(cle));
  const QString forme = coffre.Proteger(QStringLiteral("s3cret"));
  fs::permissions(cle, fs::perms(0644), fs::perm_options::replace);
  EXPECT_EQ(coffre.Retrouver(forme), QStringLiteral("s3cret"));
  EXPECT_EQ(Droits(cle), fs::perms(0600));

  dossier.ecrire("motdepasse.cle", "courte");
  EXPECT_EQ(coffre.Retrouver(forme), QString());
  const QString nouvelle = coffre.Proteger(QStringLiteral("s3cret"));
  EXPECT_EQ(coffre.Retrouver(nouvelle), QStringLiteral("s3cret"));
  EXPECT_EQ(fs::file_size(cle), 32u);
}

TEST(RelanceQt, AttendQueLInstanceLibereSonVerrou)
{
  DossierTemporaire dossier;
  const fs::path programme = dossier.ecrire("oblitrix", "ancien");
  fs::permissions(programme, fs::perms(0755), fs::perm_options::replace);
  dossier.ecrire("oblitrix2", "nouveau");
  const QString cheminVerrou = Q(dossier / ".oblitrix.lock");

  QLockFile instanceEnCours(cheminVerrou);
  ASSERT_TRUE(instanceEnCours.tryLock(0));

  // The lock is released by the running instance during the third wait.
  class Verrou : public VerrouInstanceQt
  {
  public:
    Verrou(const QString& chemin, QLockFile& tenu, const fs::path& programme)
        : VerrouInstanceQt(chemin), tenu_(tenu), programme_(programme)
    {
    }
    void Patienter(std::chrono::milliseconds) override
    {
      EXPECT_EQ(lireFichier(programme_), "ancien");
      if (++attentes == 3)
        tenu_.unlock();
    }
    int attentes = 0;

  private:
    QLockFile& tenu_;
    fs::path programme_;
  } verrou(cheminVerrou, instanceEnCours, programme);

  test::ProcessusFictif processus;
  const IssueRelance issue = ExecuterRelance(dossier / "oblitrix2", verrou, processus);
  EXPECT_TRUE(issue.instanceTerminee);
  EXPECT_EQ(verrou.attentes, 3);
  EXPECT_EQ(lireFichier(programme), "nouveau");
  EXPECT_EQ(Droits(programme), fs::perms(0755));
  ASSERT_EQ(processus.demarrages.size(), 1u);
  EXPECT_EQ(processus.demarrages[0].programme, programme);
}

TEST(RelanceQt, VerrouAbandonneParUnProcessusMortEstLibre)
{
  DossierTemporaire dossier;
  // A lock file naming a process that does not exist.
  dossier.ecrire(".oblitrix.lock",
                 "999999999\noblitrix\n" + QSysInfo::machineHostName().toStdString() + "\n");
  VerrouInstanceQt verrou(Q(dossier / ".oblitrix.lock"));
  EXPECT_FALSE(verrou.Occupee());
  VerrouInstanceQt sansVerrou(Q(dossier / "absent.lock"));
  EXPECT_FALSE(sansVerrou.Occupee());
}

TEST(RelanceQt, DemarreVraimentLeProgramme)
{
  test::Application();

  DossierTemporaire dossier;
  const fs::path temoin = dossier / "demarre";
  const fs::path programme =
      dossier.ecrire("oblitrix", "#!/bin/sh\necho \"$#\" > '" + temoin.string() + ".tmp' && mv '" +
                                     temoin.string() + ".tmp' '" + temoin.string() + "'\n");
  fs::permissions(programme, fs::perms(0755), fs::perm_options::replace);
  fs::copy_file(programme, dossier / "oblitrix2");

  EXPECT_EQ(ExecuterModeRelance(Q(dossier / "oblitrix2"), Q(dossier / ".oblitrix.lock")), 0);
  // The detached program writes its mark on its own time; wait for it, bounded.
  for (int i = 0; i < 200 && !fs::exists(temoin); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(lireFichier(temoin), "0\n") << "started without argument";
}

} // namespace
} // namespace oblitrix
