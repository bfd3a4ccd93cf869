// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Parametres.h"

#include "solver/RechercheExhaustive.h"
#include "support/ApplicationTest.h"
#include "support/DossierTemporaire.h"
#include "update/MiseAJour.h"

#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <filesystem>
#include <sys/stat.h>

namespace oblitrix {
namespace {

class ParametresTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    Parametres::utiliserDossier(QString::fromStdString(dossier.chemin().string()));
  }

  QString fichier() const
  {
    return QString::fromStdString((dossier / "TIMBRES/TIMBRES.conf").string());
  }

  test::DossierTemporaire dossier;
};

// A first start, with no settings file: what the program then does, not a second copy of the
// table.
TEST_F(ParametresTest, UnPremierDemarrageDonneLesReglagesParDefaut)
{
  EXPECT_TRUE(Parametres::lireDrapeau(Reglage::BoutonsSonores));
  EXPECT_FALSE(Parametres::lireDrapeau(Reglage::LancementAuto));
  EXPECT_FALSE(Parametres::lireDrapeau(Reglage::RechercheExhaustive));
  EXPECT_EQ(Parametres::lire(Reglage::Utilisateur), QString());
  EXPECT_EQ(Parametres::lireMotDePasse(), QString());
  EXPECT_EQ(Parametres::lire(Reglage::MaxTimbres),
            QString::number(RechercheExhaustive::MaxTimbresParDefaut));
  EXPECT_EQ(Parametres::lire(Reglage::AdresseMaj),
            QString::fromUtf8(AdresseMajParDefaut.data(),
                              static_cast<qsizetype>(AdresseMajParDefaut.size())));
  // The window centres itself: the position has no default of its own.
  EXPECT_EQ(Parametres::lire(Reglage::PositionHaut, QStringLiteral("1234")), "1234");
  EXPECT_EQ(Parametres::lire(Reglage::PositionGauche, QStringLiteral("4321")), "4321");
  EXPECT_FALSE(QFile::exists(fichier())) << "une lecture a écrit le fichier";
}

// Every setting has a key of its own: each written value comes back after a restart, none lost
// under another's key.
TEST_F(ParametresTest, ChaqueReglageRevientApresUnRedemarrage)
{
  const Reglage tous[] = {
      Reglage::PositionHaut,  Reglage::PositionGauche,      Reglage::BoutonsSonores,
      Reglage::LancementAuto, Reglage::RechercheExhaustive, Reglage::MaxTimbres,
      Reglage::Utilisateur,   Reglage::MotDePasse,          Reglage::AdresseMaj};
  for (const Reglage r : tous) {
    Parametres::ecrire(r, QStringLiteral("valeur %1").arg(static_cast<int>(r)));
  }

  const test::DossierTemporaire redemarrage;
  std::filesystem::create_directories(redemarrage / "TIMBRES");
  ASSERT_TRUE(QFile::copy(fichier(),
                          QString::fromStdString((redemarrage / "TIMBRES/TIMBRES.conf").string())));
  Parametres::utiliserDossier(QString::fromStdString(redemarrage.chemin().string()));
  for (const Reglage r : tous) {
    EXPECT_EQ(Parametres::lire(r), QStringLiteral("valeur %1").arg(static_cast<int>(r)))
        << Parametres::definition(r).cle;
  }
}

TEST_F(ParametresTest, UnDrapeauNEstActifQuePourLeTexteUn)
{
  const std::pair<const char*, bool> cas[] = {{"1", true},     {"0", false},  {"-1", false},
                                              {"True", false}, {"", false},   {" 1", false},
                                              {"11", false},   {"1.0", false}};
  for (const auto& [texte, attendu] : cas) {
    SCOPED_TRACE(texte);
    Parametres::ecrire(Reglage::BoutonsSonores, QString::fromLatin1(texte));
    EXPECT_EQ(Parametres::lireDrapeau(Reglage::BoutonsSonores), attendu);
  }
}

TEST_F(ParametresTest, LesReglagesVontDansLeFichierTimbresParSectionEtCle)
{
  Parametres::ecrireDrapeau(Reglage::BoutonsSonores, false);
  Parametres::ecrire(Reglage::PositionGauche, QStringLiteral("1500"));
  Parametres::ecrire(Reglage::Utilisateur, QStringLiteral("Hélène"));

  // QSettings shares what a process has read of a file between its objects: only a fresh
  // reading of the bytes (here a copy in another folder) shows what a restart will see.
  const test::DossierTemporaire redemarrage;
  std::filesystem::create_directories(redemarrage / "TIMBRES");
  const QString fichierRedemarre =
      QString::fromStdString((redemarrage / "TIMBRES/TIMBRES.conf").string());
  ASSERT_TRUE(QFile::copy(fichier(), fichierRedemarre));
  Parametres::utiliserDossier(QString::fromStdString(redemarrage.chemin().string()));
  EXPECT_FALSE(Parametres::lireDrapeau(Reglage::BoutonsSonores));
  Parametres::ecrireDrapeau(Reglage::LancementAuto, true);
  Parametres::ecrireDrapeau(Reglage::RechercheExhaustive, true);

  const QString copie = QString::fromStdString((dossier / "copie.conf").string());
  ASSERT_TRUE(QFile::copy(fichierRedemarre, copie));
  QSettings relu(copie, QSettings::IniFormat);
  const QString general = QStringLiteral("General/");
  EXPECT_EQ(relu.value(general + "BOUTON").toString(), "0");
  EXPECT_EQ(relu.value(general + "LANCEMENT").toString(), "1");
  EXPECT_EQ(relu.value(general + "EXHAUSTIVE").toString(), "1");
  EXPECT_EQ(relu.value("POSITION/LEFTTIMBRES").toString(), "1500");
  EXPECT_EQ(relu.value("MAJ/UTILISATEUR").toString(), "Hélène");

  // One section for the general options, whatever order they were written in.
  QFile brut(fichierRedemarre);
  ASSERT_TRUE(brut.open(QIODevice::ReadOnly));
  const QString texte = QString::fromUtf8(brut.readAll());
  EXPECT_EQ(texte.count(QRegularExpression(QStringLiteral("^\\[%?general\\]"),
                                           QRegularExpression::MultilineOption |
                                               QRegularExpression::CaseInsensitiveOption)),
            1)
      << texte.toStdString();
}

TEST_F(ParametresTest, LesAnciensFichiersGardentLeursOptionsGenerales)
{
  // Files of earlier versions: the section written twice as "[%General]", or typed by hand as
  // "[GENERAL]" (which QSettings reads as keys of no group).
  struct Cas
  {
    const char* nom;
    const char* contenu;
  };
  const Cas cas[] = {
      {"deux sections",
       "[%General]\nBOUTON=0\n\n[POSITION]\nTOPTIMBRES=30\n\n[%General]\nLANCEMENT=1\n"},
      {"section tapee", "[GENERAL]\nBOUTON=0\nLANCEMENT=1\n"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const test::DossierTemporaire autre;
    std::filesystem::create_directories(autre / "TIMBRES");
    QFile f(QString::fromStdString((autre / "TIMBRES/TIMBRES.conf").string()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.contenu);
    f.close();
    Parametres::utiliserDossier(QString::fromStdString(autre.chemin().string()));
    EXPECT_FALSE(Parametres::lireDrapeau(Reglage::BoutonsSonores));
    EXPECT_TRUE(Parametres::lireDrapeau(Reglage::LancementAuto));
    // A new value wins over the old one.
    Parametres::ecrireDrapeau(Reglage::BoutonsSonores, true);
    EXPECT_TRUE(Parametres::lireDrapeau(Reglage::BoutonsSonores));
  }
}

// The window writes some settings at each start and close; the same value again leaves the
// file alone (no rewrite waiting for the disk), another value replaces it.
TEST_F(ParametresTest, LaMemeValeurNeReecritPasLeFichier)
{
  const auto inode = [this] {
    struct stat etat
    {
    };
    return ::stat(fichier().toLocal8Bit().constData(), &etat) == 0 ? etat.st_ino : ino_t{0};
  };
  Parametres::ecrire(Reglage::PositionHaut, QStringLiteral("1500"));
  const ino_t premier = inode();
  ASSERT_NE(premier, ino_t{0});
  Parametres::ecrire(Reglage::PositionHaut, QStringLiteral("1500"));
  Parametres::ecrireDrapeau(Reglage::LancementAuto, false);
  EXPECT_NE(inode(), premier) << "une valeur absente est écrite";
  const ino_t second = inode();
  Parametres::ecrireDrapeau(Reglage::LancementAuto, false);
  Parametres::ecrire(Reglage::PositionHaut, QStringLiteral("1500"));
  EXPECT_EQ(inode(), second);
  Parametres::ecrire(Reglage::PositionHaut, QStringLiteral("1515"));
  EXPECT_NE(inode(), second);
  EXPECT_EQ(Parametres::lire(Reglage::PositionHaut), "1515");
  EXPECT_FALSE(Parametres::lireDrapeau(Reglage::LancementAuto));
}

// The start reads its settings through one opened store: the same values as one store a
// call, every write on the disk at once, and a change written meanwhile by another store seen
// again once the batch is over.
TEST_F(ParametresTest, UnLotLitLesMemesValeursEtEcritAussitot)
{
  Parametres::ecrire(Reglage::Utilisateur, QStringLiteral("Jeanne"));
  Parametres::ecrireDrapeau(Reglage::LancementAuto, true);
  {
    const Parametres::Lot lot;
    EXPECT_EQ(Parametres::lire(Reglage::Utilisateur), "Jeanne");
    EXPECT_TRUE(Parametres::lireDrapeau(Reglage::LancementAuto));
    EXPECT_EQ(Parametres::lire(Reglage::MaxTimbres),
              QString::fromLatin1(Parametres::definition(Reglage::MaxTimbres).defaut));
    Parametres::ecrire(Reglage::PositionHaut, QStringLiteral("1500"));
    const QSettings autre(fichier(), QSettings::IniFormat);
    EXPECT_EQ(autre.value(QStringLiteral("POSITION/TOPTIMBRES")).toString(), "1500");
    {
      const Parametres::Lot imbrique;
      EXPECT_EQ(Parametres::lire(Reglage::PositionHaut), "1500");
    }
    EXPECT_EQ(Parametres::lire(Reglage::Utilisateur), "Jeanne");
  }
  {
    QSettings autre(fichier(), QSettings::IniFormat);
    autre.setValue(QStringLiteral("MAJ/UTILISATEUR"), QStringLiteral("Paul"));
  }
  EXPECT_EQ(Parametres::lire(Reglage::Utilisateur), "Paul");
}

TEST_F(ParametresTest, LeMotDePasseRevientTelQueTape)
{
  for (const QString& motDePasse :
       {QStringLiteral("s3cret"), QStringLiteral("àé ç€ \"'"), QString()}) {
    Parametres::ecrireMotDePasse(motDePasse);
    EXPECT_EQ(Parametres::lireMotDePasse(), motDePasse);
  }
}

} // namespace
} // namespace oblitrix
