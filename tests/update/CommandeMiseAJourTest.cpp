#include <filesystem>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>

#include <gtest/gtest.h>

#include "ServeurMaj.h"
#include "support/DossierTemporaire.h"
#include "update/plateforme/CoffreMotDePasse.h"

namespace oblitrix {
namespace {

namespace fs = std::filesystem;
using test::DossierTemporaire;
using test::lireFichier;
using test::ServeurMaj;

QCoreApplication& Application()
{
  static int argc = 1;
  static char nom[] = "test_update_cli";
  static char* argv[] = {nom, nullptr};
  static QCoreApplication application(argc, argv);
  return application;
}

QString Q(const fs::path& chemin)
{
  return QFile::decodeName(chemin.c_str());
}

struct Execution
{
  int statut = -1;
  std::string sortie;
  std::string erreurs;
};

// oblitrix-cli run as a user would, with its own configuration folder.
class CommandeMiseAJour : public ::testing::Test
{
protected:
  CommandeMiseAJour() : serveur(ServeurMaj::Authentification::Digest, "postier", "s3cret")
  {
    Application();
    donnees.copierDonneesLivrees();
    fs::create_directories(configuration / "TIMBRES");
    dateLocale = lireFichier(donnees / "lrapide.txt");
    dateLocale = dateLocale.substr(0, dateLocale.find("\r\n"));
  }

  Execution Lancer(const QStringList& options, const std::string& entree = {})
  {
    QProcess processus;
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    environnement.insert(QStringLiteral("XDG_CONFIG_HOME"), Q(configuration.chemin()));
    // The caller's locale (French in one of the runs), as long as it reads UTF-8.
    if (!environnement.value(QStringLiteral("LC_ALL"), environnement.value(QStringLiteral("LANG")))
           .contains(QStringLiteral("UTF"), Qt::CaseInsensitive)) {
      environnement.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    }
    processus.setProcessEnvironment(environnement);
    processus.start(QStringLiteral(OBLITRIX_CLI),
                    QStringList{QStringLiteral("--donnees"), Q(donnees.chemin()), QStringLiteral("mise-a-jour")} + options);
    EXPECT_TRUE(processus.waitForStarted());
    processus.write(QByteArray::fromStdString(entree));
    processus.closeWriteChannel();
    EXPECT_TRUE(processus.waitForFinished(60000));
    return {processus.exitCode(), processus.readAllStandardOutput().toStdString(),
            processus.readAllStandardError().toStdString()};
  }

  QStringList AvecServeur(QStringList options = {}) const
  {
    return QStringList{QStringLiteral("--adresse"), QString::fromStdString(serveur.adresse())} + options;
  }

  void OffrirDonnees(const std::string& date) { serveur.offrirDonnees(donnees.chemin(), date); }

  ServeurMaj serveur;
  DossierTemporaire donnees;
  DossierTemporaire configuration;
  std::string dateLocale;
};

TEST_F(CommandeMiseAJour, NouveauxTarifsRemplacesEtNouvelleVersionSignalee)
{
  serveur.fichier("timbres.maj", "1.2.0\r\nTarifs au 1er juillet 2026\r\n");
  OffrirDonnees("Tarifs au 1er juillet 2026");
  serveur.fichier("oblitrix.exe", "programme");

  const Execution e =
    Lancer(AvecServeur({QStringLiteral("--utilisateur"), QStringLiteral("postier"), QStringLiteral("--mot-de-passe-stdin")}),
           "s3cret\n");
  EXPECT_EQ(e.statut, 0) << e.erreurs;
  for (const char* nom : {"leco.txt", "ceco.txt", "lrapide.txt", "crapide.txt", "Destinations.txt", "lverte.txt"})
    EXPECT_NE(e.sortie.find(std::string("Remplacé : ") + nom), std::string::npos) << e.sortie;
  EXPECT_NE(e.sortie.find("nouvelle version du programme est disponible : 1.2.0"), std::string::npos) << e.sortie;
  EXPECT_NE(e.sortie.find("Données relues : Tarifs au 1er juillet 2026"), std::string::npos) << e.sortie;
  EXPECT_EQ(lireFichier(donnees / "lrapide.txt").rfind("Tarifs au 1er juillet 2026\r\n", 0), 0u);
  EXPECT_EQ(serveur.demandes("oblitrix.exe"), 0) << "the command line never replaces the program";
  EXPECT_EQ(e.sortie.find("s3cret"), std::string::npos);
}

TEST_F(CommandeMiseAJour, IdentifiantsEnregistresParLaFenetre)
{
  serveur.fichier("timbres.maj", "1.1.4\r\n" + dateLocale + "\r\n");
  const CoffreMotDePasse coffre(Q(configuration / "TIMBRES" / "motdepasse.cle"));
  {
    QSettings reglages(Q(configuration / "TIMBRES" / "TIMBRES.conf"), QSettings::IniFormat);
    reglages.setValue(QStringLiteral("MAJ/UTILISATEUR"), QStringLiteral("postier"));
    reglages.setValue(QStringLiteral("MAJ/MOTPASSE"), coffre.Proteger(QStringLiteral("s3cret")));
    reglages.setValue(QStringLiteral("MAJ/ADRESSE"), QString::fromStdString(serveur.adresse()));
  }
  const Execution e = Lancer({});
  EXPECT_EQ(e.statut, 0) << e.erreurs;
  EXPECT_EQ(serveur.servis(), std::vector<std::string>{"timbres.maj"});
}

TEST_F(CommandeMiseAJour, StatutsDeSortie)
{
  struct Cas
  {
    const char* description;
    QStringList options;
    std::string motDePasse;
    int statut;
    const char* message;
  };
  serveur.fichier("timbres.maj", "1.1.4\r\n" + dateLocale + "\r\n");
  int portFerme = 0;
  {
    ServeurMaj ferme(ServeurMaj::Authentification::Aucune, "", "");
    portFerme = std::stoi(ferme.adresse().substr(17));
  }
  const QStringList identifiants{QStringLiteral("--utilisateur"), QStringLiteral("postier"),
                                 QStringLiteral("--mot-de-passe-stdin")};
  const Cas cas[] = {
    {"mot de passe refusé", AvecServeur(identifiants), "mauvais\n", 3,
     "Vous ne disposez pas des codes d'accès nécessaires pour obtenir la mise à jour"},
    {"sans identifiants", AvecServeur(), "", 3, "codes d'accès"},
    {"serveur injoignable",
     QStringList{QStringLiteral("--adresse"), QStringLiteral("http://127.0.0.1:%1/timbres").arg(portFerme)} +
       identifiants,
     "s3cret\n", 4, "ne répond pas"},
  };
  for (const Cas& c : cas) {
    const Execution e = Lancer(c.options, c.motDePasse);
    EXPECT_EQ(e.statut, c.statut) << c.description << "\n" << e.sortie << e.erreurs;
    EXPECT_NE(e.erreurs.find(c.message), std::string::npos) << c.description << "\n" << e.erreurs;
  }
  EXPECT_TRUE(serveur.servis().empty());
}

TEST_F(CommandeMiseAJour, DescriptionIllisible)
{
  serveur.fichier("timbres.maj", "<html>Maintenance</html>\r\n");
  const Execution e = Lancer(AvecServeur({QStringLiteral("--utilisateur"), QStringLiteral("postier"),
                                          QStringLiteral("--mot-de-passe-stdin")}),
                             "s3cret\n");
  EXPECT_EQ(e.statut, 5) << e.erreurs;
  EXPECT_NE(e.erreurs.find("timbres.maj"), std::string::npos) << e.erreurs;
}

} // namespace
} // namespace oblitrix
