#include <filesystem>
#include <memory>

#include <QCoreApplication>

#include <gtest/gtest.h>
#include <sodium.h>

#include "ServeurMaj.h"
#include "support/DossierTemporaire.h"
#include "tariffs/Destinations.h"
#include "tariffs/FichierTexte.h"
#include "tariffs/Tarifs.h"
#include "update/ControleDonnees.h"
#include "update/MiseAJour.h"
#include "update/plateforme/SignatureSodium.h"
#include "update/plateforme/TransfertQt.h"

namespace oblitrix {
namespace {

namespace fs = std::filesystem;
using test::DossierTemporaire;
using test::lireFichier;
using test::ServeurMaj;

constexpr const char* Utilisateur = "postier";
constexpr const char* MotDePasse = "s3cret:P@ss";

QCoreApplication& Application()
{
  static int argc = 1;
  static char nom[] = "test_update";
  static char* argv[] = {nom, nullptr};
  static QCoreApplication application(argc, argv);
  return application;
}

class ConnexionFictive : public EtatConnexion
{
public:
  bool EstConnecte(const std::string&) override
  {
    ++questions;
    return connecte;
  }
  bool connecte = true;
  int questions = 0;
};

class ProcessusEnregistre : public Processus
{
public:
  bool Demarrer(const fs::path& programme, const std::vector<std::string>& arguments) override
  {
    demarres.emplace_back(programme, arguments);
    return demarrageReussi;
  }
  void Terminer() override { ++terminaisons; }
  std::vector<std::pair<fs::path, std::vector<std::string>>> demarres;
  bool demarrageReussi = true;
  int terminaisons = 0;
};

// The program's tables, read from the data folder as the window reads them.
class DonneesLues : public DonneesProgramme
{
public:
  explicit DonneesLues(fs::path dossier) : dossier_(std::move(dossier))
  {
    EXPECT_TRUE(tarifs.Lirelestarifs(dossier_));
  }
  std::string DateTarifs() const override { return tarifs.Datetarif; }
  Statut RelireDonnees() override
  {
    ++relectures;
    const auto lues = destinations.LireLesDestinations(dossier_);
    if (!lues)
      return lues.erreur();
    return tarifs.Lirelestarifs(dossier_);
  }
  bool PreparerFin() override
  {
    ++preparations;
    return finPossible;
  }
  Tarifs tarifs;
  Destinations destinations;
  int relectures = 0;
  int preparations = 0;
  bool finPossible = true;

private:
  fs::path dossier_;
};

class VueEnregistree : public VueMiseAJour
{
public:
  void Legende(const std::string& legende) override { legendes.push_back(legende); }
  void PointeurOccupe(bool occupe) override { pointeurs.push_back(occupe); }
  void Message(const std::string& texte, const std::string& titre) override { messages.push_back(titre + " | " + texte); }
  void FichierRemplace(const std::string& nom) override { remplaces.push_back(nom); }
  void FichierConserve(const std::string& nom, const std::string&) override { conserves.push_back(nom); }
  void NouvelleVersion(const std::string& version) override { nouvelles.push_back(version); }
  std::vector<std::string> legendes;
  std::vector<bool> pointeurs;
  std::vector<std::string> messages;
  std::vector<std::string> remplaces;
  std::vector<std::string> conserves;
  std::vector<std::string> nouvelles;
};

std::string SignatureDe(const std::string& contenu, const std::string& cleSecreteHex)
{
  unsigned char secrete[crypto_sign_SECRETKEYBYTES];
  EXPECT_EQ(sodium_hex2bin(secrete, sizeof secrete, cleSecreteHex.data(), cleSecreteHex.size(), nullptr, nullptr,
                           nullptr),
            0);
  unsigned char signature[crypto_sign_BYTES];
  crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(contenu.data()), contenu.size(),
                       secrete);
  return std::string(reinterpret_cast<const char*>(signature), sizeof signature);
}

std::string CleDeTest(const char* nom)
{
  std::string cle = lireFichier(test::dossierFixtures() / "update" / nom);
  while (!cle.empty() && (cle.back() == '\n' || cle.back() == '\r'))
    cle.pop_back();
  return cle;
}

const std::vector<std::string> ToutesLesDonnees(std::begin(FichiersDonneesMaj), std::end(FichiersDonneesMaj));

// One data folder, one program file, one server, and the update between them.
class MiseAJourServeur : public ::testing::TestWithParam<ServeurMaj::Authentification>
{
protected:
  MiseAJourServeur() : serveur(GetParam(), Utilisateur, MotDePasse)
  {
    Application();
    EXPECT_EQ(sodium_init() >= 0, true);
    dossier.copierDonneesLivrees();
    fs::create_directory(dossier / "bin");
    executable = dossier.ecrire("bin/oblitrix", "programme 1.1.4");
    donnees = std::make_unique<DonneesLues>(dossier.chemin());
    dateLocale = donnees->tarifs.Datetarif;
    for (const std::string& nom : ToutesLesDonnees)
      avant[nom] = lireFichier(dossier / nom);
  }

  void Offrir(const std::string& version, const std::string& date, const std::string& suite = "")
  {
    serveur.fichier("timbres.maj", version + "\r\n" + date + "\r\n" + suite);
  }

  // The shipped files with another date line, as the server sends them (no final line end).
  std::map<std::string, std::string> NouvellesDonnees(const std::string& date)
  {
    std::map<std::string, std::string> corps;
    for (const std::string& nom : ToutesLesDonnees) {
      std::string octets = avant[nom];
      if (nom != "Destinations.txt")
        octets = Utf8VersCp1252(date) + octets.substr(octets.find("\r\n"));
      octets.resize(octets.size() - 2);
      corps[nom] = octets;
      serveur.fichier(nom, octets);
    }
    return corps;
  }

  std::string OffrirProgramme(const std::string& contenu)
  {
    serveur.fichier("oblitrix.exe", contenu);
    serveur.fichier("oblitrix.exe.sig", SignatureDe(contenu, CleDeTest("cle-test.sec")));
    return contenu;
  }

  FinMiseAJour Lancer(const std::string& motDePasse = MotDePasse,
                      std::chrono::milliseconds delai = std::chrono::seconds(30), bool installer = true)
  {
    TransfertQt transfert(delai);
    SignatureSodium signature(CleDeTest("cle-test.pub"));
    ConfigurationMiseAJour configuration;
    configuration.adresse = serveur.adresse();
    configuration.dossierDonnees = dossier.chemin();
    configuration.executable = executable;
    configuration.versionAppli = "1.1.4";
    configuration.installerProgramme = installer;
    MiseAJour miseAJour(configuration, {transfert, connexion, signature, processus, *donnees, vue});
    return miseAJour.Executer({Utilisateur, motDePasse});
  }

  void VerifierDonneesInchangees(const std::vector<std::string>& noms)
  {
    for (const std::string& nom : noms)
      EXPECT_EQ(lireFichier(dossier / nom), avant[nom]) << nom;
  }

  ServeurMaj serveur;
  DossierTemporaire dossier;
  fs::path executable;
  std::unique_ptr<DonneesLues> donnees;
  std::string dateLocale;
  std::map<std::string, std::string> avant;
  ConnexionFictive connexion;
  ProcessusEnregistre processus;
  VueEnregistree vue;
};

const std::vector<std::string> LegendesDeRecherche = {std::string(LegendeRecherche), std::string(LegendeFin)};

TEST_P(MiseAJourServeur, MemesDateEtVersionSeulLaDescriptionEstLue)
{
  Offrir("1.1.4", dateLocale, "informations\r\n");
  EXPECT_EQ(Lancer(), FinMiseAJour::Terminee);

  EXPECT_EQ(serveur.servis(), std::vector<std::string>{"timbres.maj"});
  EXPECT_EQ(lireFichier(dossier / "timbres.maj"), "1.1.4\r\n" + Utf8VersCp1252(dateLocale) + "\r\ninformations\r\n");
  EXPECT_EQ(donnees->relectures, 1);
  EXPECT_EQ(vue.legendes, LegendesDeRecherche);
  EXPECT_EQ(vue.pointeurs, (std::vector<bool>{true, false}));
  EXPECT_TRUE(vue.messages.empty());
  EXPECT_EQ(connexion.questions, 1);
  VerifierDonneesInchangees(ToutesLesDonnees);
}

TEST_P(MiseAJourServeur, NouvelleDateRemplaceLesSixFichiers)
{
  Offrir("1.1.4", "Tarifs au 1er juillet 2026");
  const auto corps = NouvellesDonnees("Tarifs au 1er juillet 2026");
  EXPECT_EQ(Lancer(), FinMiseAJour::Terminee);

  std::vector<std::string> attendus{"timbres.maj"};
  attendus.insert(attendus.end(), ToutesLesDonnees.begin(), ToutesLesDonnees.end());
  EXPECT_EQ(serveur.servis(), attendus);
  for (const std::string& nom : ToutesLesDonnees)
    EXPECT_EQ(lireFichier(dossier / nom), corps.at(nom) + "\r\n") << nom;
  EXPECT_EQ(vue.remplaces, ToutesLesDonnees);
  EXPECT_EQ(donnees->tarifs.Datetarif, "Tarifs au 1er juillet 2026") << "tables read again";
  EXPECT_EQ(donnees->relectures, 1);
  EXPECT_TRUE(processus.demarres.empty());
  EXPECT_EQ(vue.legendes, LegendesDeRecherche);
}

TEST_P(MiseAJourServeur, VersionPlusLongueMaisAnterieureNeChangeRien)
{
  Offrir("1.1.10", dateLocale);
  OffrirProgramme("programme 1.1.10");
  EXPECT_EQ(Lancer(), FinMiseAJour::Terminee);
  EXPECT_EQ(serveur.servis(), std::vector<std::string>{"timbres.maj"});
  EXPECT_TRUE(processus.demarres.empty());
}

TEST_P(MiseAJourServeur, NouvelleVersionVerifieeEstLanceeEnModeRelance)
{
  Offrir("1.2.0", dateLocale);
  NouvellesDonnees(dateLocale);
  // Binary content: a NUL byte and a CR LF must come through unchanged.
  static constexpr char binaire[] = "\x7f" "ELF nouvelle version\0\r\n";
  const std::string programme = OffrirProgramme(std::string(binaire, sizeof binaire - 1));
  EXPECT_EQ(Lancer(), FinMiseAJour::ProgrammeRemplace);

  const std::vector<std::string> servis = serveur.servis();
  ASSERT_EQ(servis.size(), 9u);
  EXPECT_EQ(servis[7], "oblitrix.exe");
  EXPECT_EQ(servis[8], "oblitrix.exe.sig");
  const fs::path nouveau = dossier / "bin" / "oblitrix2";
  EXPECT_EQ(lireFichier(nouveau), programme);
  EXPECT_NE(fs::status(nouveau).permissions() & fs::perms::owner_exec, fs::perms::none);
  EXPECT_EQ(lireFichier(executable), "programme 1.1.4") << "replaced only by the relaunch";

  ASSERT_EQ(processus.demarres.size(), 1u);
  EXPECT_EQ(processus.demarres[0].first, nouveau);
  EXPECT_EQ(processus.demarres[0].second, std::vector<std::string>{"/U"});
  EXPECT_EQ(processus.terminaisons, 1);
  EXPECT_EQ(donnees->preparations, 1) << "the stock is saved before the program ends";
  EXPECT_EQ(donnees->relectures, 0);
  EXPECT_EQ(vue.legendes,
            (std::vector<std::string>{std::string(LegendeRecherche), std::string(LegendeExecutable)}));
  EXPECT_TRUE(vue.messages.empty());
}

TEST_P(MiseAJourServeur, AncienFichierNouveauSupprimeAvantLeTelechargement)
{
  dossier.ecrire("bin/oblitrix2", "reste d'une mise à jour précédente, bien plus long que la nouvelle");
  Offrir("1.2.0", dateLocale);
  const std::string programme = OffrirProgramme("court");
  EXPECT_EQ(Lancer(), FinMiseAJour::ProgrammeRemplace);
  EXPECT_EQ(lireFichier(dossier / "bin" / "oblitrix2"), programme);
}

TEST_P(MiseAJourServeur, SignatureInvalideNiLanceeNiFin)
{
  struct Cas
  {
    const char* description;
    std::function<void(ServeurMaj&)> preparer;
  };
  const Cas cas[] = {
    {"signature d'un autre contenu",
     [](ServeurMaj& s) {
       s.fichier("oblitrix.exe", "programme modifié");
       s.fichier("oblitrix.exe.sig", SignatureDe("programme d'origine", CleDeTest("cle-test.sec")));
     }},
    {"signature absente", [](ServeurMaj& s) { s.fichier("oblitrix.exe", "programme sans signature"); }},
    {"signature tronquée",
     [](ServeurMaj& s) {
       s.fichier("oblitrix.exe", "programme");
       s.fichier("oblitrix.exe.sig", SignatureDe("programme", CleDeTest("cle-test.sec")).substr(0, 32));
     }},
  };
  for (const Cas& c : cas) {
    Offrir("1.2.0", dateLocale);
    c.preparer(serveur);
    vue = VueEnregistree();
    donnees->relectures = 0;
    EXPECT_EQ(Lancer(), FinMiseAJour::Terminee) << c.description;
    EXPECT_FALSE(fs::exists(dossier / "bin" / "oblitrix2")) << c.description;
    EXPECT_TRUE(processus.demarres.empty()) << c.description;
    EXPECT_EQ(processus.terminaisons, 0) << c.description;
    EXPECT_EQ(donnees->preparations, 0) << c.description;
    EXPECT_EQ(vue.messages,
              std::vector<std::string>{std::string(TitreMajImpossible) + " | " + std::string(MessageNonAuthentique)})
      << c.description;
    EXPECT_EQ(donnees->relectures, 1) << c.description;
    EXPECT_EQ(vue.legendes.back(), LegendeFin) << c.description;
  }
}

TEST_P(MiseAJourServeur, ProgrammeIntrouvableNiLanceNiFin)
{
  Offrir("1.2.0", dateLocale);
  EXPECT_EQ(Lancer(), FinMiseAJour::Terminee);
  EXPECT_FALSE(fs::exists(dossier / "bin" / "oblitrix2"));
  EXPECT_TRUE(processus.demarres.empty());
  EXPECT_EQ(processus.terminaisons, 0);
  EXPECT_EQ(vue.messages.size(), 1u);
}

TEST_P(MiseAJourServeur, DemarrageImpossibleOuStockNonSauveLeProgrammeContinue)
{
  for (const bool stockSauve : {true, false}) {
    Offrir("1.2.0", dateLocale);
    OffrirProgramme("programme");
    processus = ProcessusEnregistre();
    processus.demarrageReussi = false;
    donnees->finPossible = stockSauve;
    EXPECT_EQ(Lancer(), FinMiseAJour::Terminee) << stockSauve;
    EXPECT_EQ(processus.terminaisons, 0) << stockSauve;
    EXPECT_EQ(processus.demarres.size(), stockSauve ? 1u : 0u) << stockSauve;
  }
}

TEST_P(MiseAJourServeur, LaLigneDeCommandeSignaleSansInstaller)
{
  Offrir("1.2.0", dateLocale);
  NouvellesDonnees(dateLocale);
  OffrirProgramme("programme");
  EXPECT_EQ(Lancer(MotDePasse, std::chrono::seconds(30), false), FinMiseAJour::Terminee);
  EXPECT_EQ(vue.nouvelles, std::vector<std::string>{"1.2.0"});
  EXPECT_EQ(serveur.demandes("oblitrix.exe"), 0);
  EXPECT_FALSE(fs::exists(dossier / "bin" / "oblitrix2"));
  EXPECT_EQ(serveur.servis().size(), 7u) << "the data files are still fetched";
}

TEST_P(MiseAJourServeur, MotDePasseRefuseAfficheLeMessageEtRienDePlus)
{
  Offrir("1.2.0", "Tarifs au 1er juillet 2026");
  NouvellesDonnees("Tarifs au 1er juillet 2026");
  OffrirProgramme("programme");
  EXPECT_EQ(Lancer("mauvais"), FinMiseAJour::Refusee);

  EXPECT_TRUE(serveur.servis().empty());
  for (const std::string& nom : ToutesLesDonnees)
    EXPECT_EQ(serveur.demandes(nom), 0) << nom;
  EXPECT_EQ(serveur.demandes("oblitrix.exe"), 0);
  EXPECT_EQ(vue.messages, std::vector<std::string>{std::string(TitreMajImpossible) + " | " + std::string(MessageRefus)});
  EXPECT_EQ(vue.legendes, LegendesDeRecherche);
  EXPECT_EQ(vue.pointeurs, (std::vector<bool>{true, false}));
  EXPECT_EQ(donnees->relectures, 0);
  EXPECT_EQ(lireFichier(dossier / "timbres.maj"), ServeurMaj::PageRefus()) << "the description stays on disk";
  VerifierDonneesInchangees(ToutesLesDonnees);
}

TEST_P(MiseAJourServeur, DescriptionIllisibleFinSansMessage)
{
  const std::string corps[] = {"1.2.0\r\n", "1.2.0", "", "<html><body>Erreur</body></html>\r\nsuite\r\n"};
  for (const std::string& c : corps) {
    serveur.fichier("timbres.maj", c);
    vue = VueEnregistree();
    EXPECT_EQ(Lancer(), FinMiseAJour::DescriptionIllisible) << c;
    EXPECT_EQ(serveur.servis().back(), "timbres.maj") << c;
    EXPECT_EQ(vue.legendes, LegendesDeRecherche) << c;
    EXPECT_TRUE(vue.messages.empty()) << c;
    EXPECT_EQ(donnees->relectures, 0) << c;
  }
  EXPECT_EQ(serveur.servis().size(), std::size(corps));
}

TEST_P(MiseAJourServeur, DonneesRefuseesGardentLeFichierLocal)
{
  Offrir("1.1.4", "Tarifs au 1er juillet 2026");
  const auto corps = NouvellesDonnees("Tarifs au 1er juillet 2026");
  serveur.fichier("ceco.txt", "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML 2.0//EN\">\n<title>500</title>\n");
  serveur.fichier("lrapide.txt", "Maintenance en cours, revenez plus tard.");
  serveur.fichier("Destinations.txt", "France\r\nAllemagne\r\n");
  serveur.fichier("lverte.txt", corps.at("lverte.txt"), 500);
  serveur.fichier("crapide.txt", "");
  EXPECT_EQ(Lancer(), FinMiseAJour::Terminee);

  const std::vector<std::string> gardes = {"ceco.txt", "lrapide.txt", "crapide.txt", "Destinations.txt", "lverte.txt"};
  VerifierDonneesInchangees(gardes);
  EXPECT_EQ(vue.conserves, (std::vector<std::string>{"ceco.txt", "lrapide.txt", "crapide.txt", "Destinations.txt",
                                                     "lverte.txt"}));
  EXPECT_EQ(lireFichier(dossier / "leco.txt"), corps.at("leco.txt") + "\r\n");
  EXPECT_EQ(vue.remplaces, std::vector<std::string>{"leco.txt"});
  EXPECT_EQ(donnees->relectures, 1);
  EXPECT_TRUE(vue.messages.empty());
}

TEST_P(MiseAJourServeur, ServeurMuetUneSeuleReprise)
{
  serveur.silencieux("timbres.maj");
  EXPECT_EQ(Lancer(MotDePasse, std::chrono::milliseconds(300)), FinMiseAJour::DescriptionIllisible);
  EXPECT_EQ(serveur.demandes("timbres.maj"), 2);
  EXPECT_EQ(lireFichier(dossier / "timbres.maj"), "") << "a failed transfer leaves an empty file";
  EXPECT_TRUE(vue.messages.empty());
}

TEST_P(MiseAJourServeur, SansConnexionRienNeSePasse)
{
  Offrir("1.2.0", "Tarifs au 1er juillet 2026");
  dossier.ecrire("timbres.maj", "ancienne description");
  connexion.connecte = false;
  EXPECT_EQ(Lancer(), FinMiseAJour::NonConnecte);
  EXPECT_EQ(serveur.demandes("timbres.maj"), 0);
  EXPECT_TRUE(vue.legendes.empty());
  EXPECT_TRUE(vue.pointeurs.empty());
  EXPECT_TRUE(vue.messages.empty());
  EXPECT_EQ(donnees->relectures, 0);
  EXPECT_EQ(lireFichier(dossier / "timbres.maj"), "ancienne description");
}

INSTANTIATE_TEST_SUITE_P(Authentification, MiseAJourServeur,
                         ::testing::Values(ServeurMaj::Authentification::Basic, ServeurMaj::Authentification::Digest),
                         [](const auto& info) {
                           return info.param == ServeurMaj::Authentification::Basic ? std::string("Basic")
                                                                                    : std::string("Digest");
                         });

TEST(TransfertQt, AdressesHorsDuWebRefusees)
{
  Application();
  TransfertQt transfert;
  for (const char* adresse : {"file:///etc/passwd", "qrc:/images/x.png", "pas une adresse", "http://"})
    EXPECT_EQ(transfert.Telecharger(adresse, {}).issue, IssueTransfert::Echec) << adresse;
}

TEST(TransfertQt, ServeurInjoignableEstUnEchec)
{
  Application();
  int port = 0;
  {
    ServeurMaj ferme(ServeurMaj::Authentification::Aucune, "", "");
    port = std::stoi(ferme.adresse().substr(17));
  }
  TransfertQt transfert;
  EXPECT_EQ(transfert.Telecharger("http://127.0.0.1:" + std::to_string(port) + "/timbres/timbres.maj", {}).issue,
            IssueTransfert::Echec);
}

TEST(TransfertQt, NouveauxIdentifiantsRemplacentCeuxQuiOntReussi)
{
  Application();
  ServeurMaj serveur(ServeurMaj::Authentification::Basic, Utilisateur, MotDePasse);
  serveur.fichier("timbres.maj", "contenu");
  TransfertQt transfert;
  const std::string adresse = serveur.adresse() + "/timbres.maj";
  EXPECT_EQ(transfert.Telecharger(adresse, {Utilisateur, MotDePasse}).statutHttp, 200);
  const ReponseTransfert refusee = transfert.Telecharger(adresse, {Utilisateur, "autre"});
  EXPECT_EQ(refusee.statutHttp, 401);
  EXPECT_EQ(refusee.corps, ServeurMaj::PageRefus());
  EXPECT_EQ(transfert.Telecharger(adresse, {}).statutHttp, 401);
}

TEST(SignatureSodium, CleInvalideRefuseTout)
{
  ASSERT_GE(sodium_init(), 0);
  const std::string signature = SignatureDe("contenu", CleDeTest("cle-test.sec"));
  EXPECT_TRUE(SignatureSodium(CleDeTest("cle-test.pub")).SignatureValide("contenu", signature));
  for (const std::string& cle : {std::string(), std::string(64, 'z'), CleDeTest("cle-test.pub").substr(2)})
    EXPECT_FALSE(SignatureSodium(cle).SignatureValide("contenu", signature)) << cle;
}

} // namespace
} // namespace oblitrix
