// SPDX-License-Identifier: GPL-3.0-or-later
#include "ServeurMaj.h"
#include "support/ApplicationCoeur.h"
#include "support/DonneesFictives.h"
#include "support/DossierTemporaire.h"
#include "support/ExecutionCli.h"
#include "support/ProcessusFictif.h"
#include "tariffs/Tarifs.h"
#include "update/ControleDonnees.h"
#include "update/MiseAJour.h"
#include "update/plateforme/CoffreMotDePasse.h"
#include "update/plateforme/EtatConnexionQt.h"
#include "update/plateforme/SignatureSodium.h"
#include "update/plateforme/TransfertQt.h"

#include <QFile>
#include <QSettings>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <optional>

namespace oblitrix {
namespace {

namespace fs = std::filesystem;
using test::DossierTemporaire;
using test::lireFichier;
using test::ServeurMaj;

using test::Application;

QString Q(const fs::path& chemin)
{
  return QFile::decodeName(chemin.c_str());
}

class VueNotee : public VueMiseAJour
{
public:
  void Legende(const std::string&) override {}
  void PointeurOccupe(bool) override {}
  void Message(const std::string& texte, const std::string&) override { messages += texte + "\n"; }
  void Information(const std::string& texte, const std::string&) override
  {
    informations += texte + "\n";
  }
  std::string messages;
  std::string informations;
};

using test::ExecutionCli;

// oblitrix-cli with these arguments, its settings in `configuration` when given.
ExecutionCli LancerCli(const QStringList& arguments, const std::string& entree = {},
                       std::optional<fs::path> configuration = std::nullopt)
{
  std::vector<std::string> textes;
  for (const QString& a : arguments)
    textes.push_back(a.toStdString());
  return test::executerCli(test::LancementCli{textes, entree, std::move(configuration), false});
}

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

  ExecutionCli Lancer(const QStringList& options, const std::string& entree = {})
  {
    return LancerCli(QStringList{QStringLiteral("--donnees"), Q(donnees.chemin()),
                                 QStringLiteral("mise-a-jour")} +
                         options,
                     entree, configuration.chemin());
  }

  QStringList AvecServeur(QStringList options = {}) const
  {
    return QStringList{QStringLiteral("--adresse"), QString::fromStdString(serveur.adresse())} +
           options;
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

  const ExecutionCli e =
      Lancer(AvecServeur({QStringLiteral("--utilisateur"), QStringLiteral("postier"),
                          QStringLiteral("--mot-de-passe-stdin")}),
             "s3cret\n");
  EXPECT_EQ(e.statut, 0) << e.erreurs;
  for (const std::string_view nom : FichiersDonneesMaj)
    EXPECT_NE(e.sortie.find("Remplacé : " + std::string(nom)), std::string::npos) << e.sortie;
  EXPECT_NE(e.sortie.find("Une nouvelle version 1.2.0 est disponible"), std::string::npos)
      << e.sortie;
  EXPECT_NE(e.sortie.find("Données relues : Tarifs au 1er juillet 2026"), std::string::npos)
      << e.sortie;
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
  const ExecutionCli e = Lancer({});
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
       QStringList{QStringLiteral("--adresse"),
                   QStringLiteral("http://127.0.0.1:%1/timbres").arg(portFerme)} +
           identifiants,
       "s3cret\n", 4, "ne répond pas"},
  };
  // Refusals whatever the page that comes with them, on a server that asks for nothing.
  ServeurMaj refusant(ServeurMaj::Authentification::Aucune, "", "");
  const auto refusantAvec = [&](const char* nom) {
    return QStringList{
               QStringLiteral("--adresse"),
               QString::fromStdString(refusant.adresse())
                   .replace(QStringLiteral("/timbres"), QStringLiteral("/timbres/") + nom)} +
           identifiants;
  };
  refusant.fichier("vide/timbres.maj", "", 401);
  refusant.fichier("page/timbres.maj",
                   "<!DOCTYPE html><html><body><h1>Connexion requise</h1></body></html>", 401);
  refusant.fichier("interdit/timbres.maj", "Forbidden", 403);
  const Cas refus[] = {
      {"401 sans corps", refusantAvec("vide"), "s3cret\n", 3, "codes d'accès"},
      {"401 avec une page moderne", refusantAvec("page"), "s3cret\n", 3, "codes d'accès"},
      {"403", refusantAvec("interdit"), "s3cret\n", 3, "codes d'accès"},
      {"adresse en clair vers un autre hôte",
       QStringList{QStringLiteral("--adresse"), QStringLiteral("http://www.oblitrix.fr/timbres")} +
           identifiants,
       "s3cret\n", 2, "doit commencer par https://"},
      {"adresse file://",
       QStringList{QStringLiteral("--adresse"), QStringLiteral("file:///etc")} + identifiants,
       "s3cret\n", 2, "n'est pas valide"},
      {"adresse ftp://",
       QStringList{QStringLiteral("--adresse"), QStringLiteral("ftp://serveur/timbres")} +
           identifiants,
       "s3cret\n", 2, "n'est pas valide"},
      {"adresse mal formée",
       QStringList{QStringLiteral("--adresse"), QStringLiteral("https://")} + identifiants,
       "s3cret\n", 2, "n'est pas valide"},
  };
  std::vector<Cas> tous(std::begin(cas), std::end(cas));
  tous.insert(tous.end(), std::begin(refus), std::end(refus));
  for (const Cas& c : tous) {
    const ExecutionCli e = Lancer(c.options, c.motDePasse);
    EXPECT_EQ(e.statut, c.statut) << c.description << "\n" << e.sortie << e.erreurs;
    EXPECT_NE(e.erreurs.find(c.message), std::string::npos) << c.description << "\n" << e.erreurs;
    EXPECT_EQ(e.erreurs.find("s3cret"), std::string::npos) << c.description;
  }
  EXPECT_TRUE(serveur.servis().empty());
}

// A bad data file among the six: the command says which, exits 6, and no file changed.
TEST_F(CommandeMiseAJour, DonneesRefuseesStatut6EtDossierIntact)
{
  const std::string date = "Tarifs au 1er juillet 2026";
  std::map<std::string, std::string> avant;
  for (const std::string_view nom : FichiersDonnees)
    avant[std::string(nom)] = lireFichier(donnees / nom);
  OffrirDonnees(date);
  serveur.fichier("crapide.txt", date + "\r\nPoids\tFrance\r\n250\t-0,01\r\n");
  serveur.fichier("timbres.maj", "1.1.4\r\n" + date + "\r\n");
  const ExecutionCli e =
      Lancer(AvecServeur({QStringLiteral("--utilisateur"), QStringLiteral("postier"),
                          QStringLiteral("--mot-de-passe-stdin")}),
             "s3cret\n");
  EXPECT_EQ(e.statut, 6) << e.sortie << e.erreurs;
  EXPECT_NE(e.erreurs.find("« crapide.txt »"), std::string::npos) << e.erreurs;
  EXPECT_NE(e.erreurs.find("aucun tarif n'a été modifié"), std::string::npos) << e.erreurs;
  for (const auto& [nom, octets] : avant)
    EXPECT_EQ(lireFichier(donnees / nom), octets) << nom;
}

// A newer program with the same tariff date, and a price the user changed since the set was
// installed: the command keeps his tariffs, says how to replace them and exits 2; with
// --remplacer-mes-tarifs it installs the server's files byte for byte and keeps his aside.
TEST_F(CommandeMiseAJour, NouvelleVersionMemeDateTarifsModifiesGardes)
{
  const QStringList identifiants{QStringLiteral("--utilisateur"), QStringLiteral("postier"),
                                 QStringLiteral("--mot-de-passe-stdin")};
  const std::string date = "Tarifs au 1er juillet 2026";
  OffrirDonnees(date);
  serveur.fichier("timbres.maj", "1.1.4\r\n" + date + "\r\n");
  ExecutionCli e = Lancer(AvecServeur(identifiants), "s3cret\n");
  ASSERT_EQ(e.statut, 0) << e.erreurs;
  ASSERT_TRUE(fs::exists(donnees / "tarifs-installes.sha256"));
  const std::string servi = lireFichier(donnees / "lrapide.txt");

  std::string modifie = servi;
  modifie.replace(modifie.find("\t3,47\t"), 6, "\t3,99\t");
  donnees.ecrire("lrapide.txt", modifie);
  serveur.fichier("timbres.maj", "1.2.0\r\n" + date + "\r\n");
  serveur.fichier("oblitrix.exe", "programme");
  const auto gardes = [this] {
    std::vector<fs::path> dossiers;
    for (const auto& entree : fs::directory_iterator(donnees.chemin()))
      if (entree.path().filename().string().starts_with("tarifs-remplaces-"))
        dossiers.push_back(entree.path());
    return dossiers;
  };
  for (const auto& entree : gardes())
    fs::remove_all(entree); // the shipped set, kept by the first update

  e = Lancer(AvecServeur(identifiants), "s3cret\n");
  EXPECT_EQ(e.statut, 2) << e.sortie << e.erreurs;
  EXPECT_NE(e.erreurs.find("Vos tarifs modifiés (lrapide.txt) sont gardés"), std::string::npos)
      << e.erreurs;
  EXPECT_NE(e.erreurs.find("--remplacer-mes-tarifs"), std::string::npos) << e.erreurs;
  EXPECT_EQ(e.sortie.find("Remplacé :"), std::string::npos) << e.sortie;
  EXPECT_EQ(lireFichier(donnees / "lrapide.txt"), modifie);
  EXPECT_TRUE(gardes().empty());
  const ExecutionCli prix = LancerCli({QStringLiteral("--donnees"), Q(donnees.chemin()),
                                       QStringLiteral("tarif"), QStringLiteral("--json")});
  EXPECT_NE(prix.sortie.find("3,99"), std::string::npos) << prix.sortie;

  e = Lancer(AvecServeur(identifiants + QStringList{QStringLiteral("--remplacer-mes-tarifs")}),
             "s3cret\n");
  EXPECT_EQ(e.statut, 0) << e.sortie << e.erreurs;
  EXPECT_NE(e.sortie.find("Remplacé : lrapide.txt"), std::string::npos) << e.sortie;
  EXPECT_NE(e.sortie.find("Une nouvelle version 1.2.0 est disponible"), std::string::npos);
  EXPECT_EQ(lireFichier(donnees / "lrapide.txt"), servi) << "byte for byte as served";
  const std::vector<fs::path> apres = gardes();
  ASSERT_EQ(apres.size(), 1u);
  EXPECT_EQ(lireFichier(apres[0] / "lrapide.txt"), modifie);
  EXPECT_NE(e.sortie.find(apres[0].filename().string()), std::string::npos) << e.sortie;
}

// The maker's whole chain: a key pair, a published folder, a server serving it, a build with
// the public key updating its data and its program, and a packaged build announcing it.
TEST_F(CommandeMiseAJour, PublierPuisMettreAJourDeBoutEnBout)
{
  DossierTemporaire editeur;
  const QString cle = Q(editeur / "cle");
  const ExecutionCli creation =
      LancerCli({QStringLiteral("publier"), QStringLiteral("--nouvelle-cle"), cle});
  ASSERT_EQ(creation.statut, 0) << creation.erreurs;
  EXPECT_EQ(fs::status(editeur / "cle").permissions() &
                (fs::perms::group_all | fs::perms::others_all),
            fs::perms::none);
  std::string publique = lireFichier(editeur / "cle.pub");
  publique.resize(64);

  // The maker's new tariffs: the shipped files under a new date.
  DossierTemporaire nouvelles;
  nouvelles.copierDonneesLivrees();
  const std::string date = "Tarifs au 1er juillet 2026";
  for (const std::string_view nom : FichiersTarifs) {
    const std::string octets = lireFichier(nouvelles / nom);
    nouvelles.ecrire(nom, date + octets.substr(octets.find("\r\n")));
  }
  static constexpr char octetsProgramme[] = "\x7f"
                                            "ELF oblitrix 1.2.0\0\r\n";
  const std::string programme(octetsProgramme, sizeof octetsProgramme - 1);
  editeur.ecrire("oblitrix", programme);

  const ExecutionCli publication =
      LancerCli({QStringLiteral("--donnees"), Q(nouvelles.chemin()), QStringLiteral("publier"),
                 QStringLiteral("--cle"), cle, QStringLiteral("--version"), QStringLiteral("1.2.0"),
                 QStringLiteral("--programme"), Q(editeur / "oblitrix"), QStringLiteral("--sortie"),
                 Q(editeur / "timbres")});
  ASSERT_EQ(publication.statut, 0) << publication.erreurs;
  for (const auto& entree : fs::directory_iterator(editeur / "timbres"))
    serveur.fichier(entree.path().filename().string(), lireFichier(entree.path()));

  for (const bool paquet : {true, false}) {
    DossierTemporaire utilisateur;
    utilisateur.copierDonneesLivrees();
    const fs::path executable = utilisateur.ecrire("oblitrix", "programme 1.1.4");
    TransfertQt transfert;
    EtatConnexionQt connexion;
    SignatureSodium signature(publique);
    ASSERT_TRUE(signature.CleDisponible());
    test::ProcessusFictif processus;
    test::DonneesFictives tables(utilisateur.chemin());
    VueNotee vue;
    ConfigurationMiseAJour configuration;
    configuration.adresse = serveur.adresse();
    configuration.dossierDonnees = utilisateur.chemin();
    configuration.executable = executable;
    configuration.versionAppli = "1.1.4";
    configuration.installerProgramme = !paquet;
    configuration.paquetDistribution = paquet;
    MiseAJour miseAJour(configuration, {transfert, connexion, signature, processus, tables, vue});
    const FinMiseAJour fin = miseAJour.Executer({"postier", "s3cret"});

    for (const std::string_view nom : FichiersDonnees)
      EXPECT_EQ(lireFichier(utilisateur / nom), lireFichier(nouvelles / nom))
          << nom << " paquet=" << paquet;
    if (paquet) {
      EXPECT_EQ(fin, FinMiseAJour::NouvelleVersionAnnoncee);
      EXPECT_NE(
          vue.informations.find("Une nouvelle version 1.2.0 est disponible : installez-la avec le "
                                "gestionnaire de paquets de votre système."),
          std::string::npos)
          << vue.informations;
      EXPECT_FALSE(fs::exists(utilisateur / "oblitrix2"));
      EXPECT_TRUE(processus.demarrages.empty());
      EXPECT_EQ(tables.DateTarifs(), date);
    } else {
      EXPECT_EQ(fin, FinMiseAJour::ProgrammeRemplace) << vue.messages;
      EXPECT_EQ(lireFichier(utilisateur / "oblitrix2"), programme);
      ASSERT_EQ(processus.demarrages.size(), 1u);
      EXPECT_EQ(processus.demarrages[0].programme, utilisateur / "oblitrix2");
    }
    EXPECT_TRUE(vue.messages.empty()) << vue.messages;
  }
}

// The maker's tool publishes nothing an update would refuse, and never replaces a key.
TEST_F(CommandeMiseAJour, PublierRefuseCeQuiSeraitRefuse)
{
  DossierTemporaire editeur;
  const auto lancer = [](const QStringList& arguments) { return LancerCli(arguments); };
  const QString cle = Q(editeur / "cle");
  ASSERT_EQ(lancer({QStringLiteral("publier"), QStringLiteral("--nouvelle-cle"), cle}).statut, 0);
  const std::string secrete = lireFichier(editeur / "cle");
  const ExecutionCli encore =
      lancer({QStringLiteral("publier"), QStringLiteral("--nouvelle-cle"), cle});
  EXPECT_EQ(encore.statut, 2);
  EXPECT_NE(encore.erreurs.find("existe déjà"), std::string::npos) << encore.erreurs;
  EXPECT_EQ(lireFichier(editeur / "cle"), secrete);

  const std::string lverte = lireFichier(donnees / "lverte.txt");
  // Weights that do not rise: the program reads it, an update would refuse it.
  donnees.ecrire("lverte.txt", lverte.substr(0, lverte.find("\r\n")) +
                                   "\r\nPoids\tFrance\tA\tB\tOM1\tOM2\r\n20\t1\t0\t0\t1\t1\r\n"
                                   "10\t1\t0\t0\t1\t1\r\n");
  struct Cas
  {
    const char* version;
    int statut;
    const char* message;
  };
  for (const Cas& c : {Cas{"1.2.0", 1, "lverte.txt ne peut pas être publié"},
                       Cas{"1.2.beta", 2, "Version invalide"}}) {
    const ExecutionCli e = lancer({QStringLiteral("--donnees"), Q(donnees.chemin()),
                                   QStringLiteral("publier"), QStringLiteral("--cle"), cle,
                                   QStringLiteral("--version"), QString::fromLatin1(c.version),
                                   QStringLiteral("--sortie"), Q(editeur / "timbres")});
    EXPECT_EQ(e.statut, c.statut) << c.version << e.erreurs;
    EXPECT_NE(e.erreurs.find(c.message), std::string::npos) << e.erreurs;
    EXPECT_FALSE(fs::exists(editeur / "timbres")) << c.version;
  }

  // A cell no reader takes: refused with its file, line and column, as by every command.
  donnees.ecrire("lverte.txt", lverte.substr(0, lverte.find("\r\n")) +
                                   "\r\nPoids\tFrance\tA\tB\tOM1\tOM2\r\n20\t-1\t0\t0\t1\t1\r\n");
  const ExecutionCli e =
      lancer({QStringLiteral("--donnees"), Q(donnees.chemin()), QStringLiteral("publier"),
              QStringLiteral("--cle"), cle, QStringLiteral("--version"), QStringLiteral("1.2.0"),
              QStringLiteral("--sortie"), Q(editeur / "timbres")});
  EXPECT_EQ(e.statut, 1) << e.erreurs;
  EXPECT_NE(e.erreurs.find("lverte.txt, ligne 3, colonne 2 : le prix « -1 »"), std::string::npos)
      << e.erreurs;
  EXPECT_FALSE(fs::exists(editeur / "timbres"));
}

TEST_F(CommandeMiseAJour, DescriptionIllisible)
{
  serveur.fichier("timbres.maj", "<html>Maintenance</html>\r\n");
  const ExecutionCli e =
      Lancer(AvecServeur({QStringLiteral("--utilisateur"), QStringLiteral("postier"),
                          QStringLiteral("--mot-de-passe-stdin")}),
             "s3cret\n");
  EXPECT_EQ(e.statut, 5) << e.erreurs;
  EXPECT_NE(e.erreurs.find("timbres.maj"), std::string::npos) << e.erreurs;
}

} // namespace
} // namespace oblitrix
