// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/MiseAJour.h"

#include "ServeurMaj.h"
#include "base/FichierTexte.h"
#include "support/ApplicationCoeur.h"
#include "support/ConnexionFictive.h"
#include "support/DonneesFictives.h"
#include "support/DossierTemporaire.h"
#include "support/ProcessusFictif.h"
#include "tariffs/Destinations.h"
#include "tariffs/Tarifs.h"
#include "update/ControleDonnees.h"
#include "update/TarifsInstalles.h"
#include "update/plateforme/SignatureSodium.h"
#include "update/plateforme/TransfertQt.h"

#include <QProcess>
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <sodium.h>
#include <thread>

namespace oblitrix {
namespace {

namespace fs = std::filesystem;
using test::DossierTemporaire;
using test::lireFichier;
using test::ServeurMaj;

constexpr const char* Utilisateur = "postier";
constexpr const char* MotDePasse = "s3cret:P@ss";

using test::Application;

using test::ConnexionFictive;
using test::DonneesFictives;
using test::ProcessusFictif;

class VueEnregistree : public VueMiseAJour
{
public:
  void Legende(const std::string& legende) override { legendes.push_back(legende); }
  void PointeurOccupe(bool occupe) override { pointeurs.push_back(occupe); }
  void Message(const std::string& texte, const std::string& titre) override
  {
    messages.push_back(titre + " | " + texte);
  }
  void Information(const std::string& texte, const std::string&) override
  {
    informations.push_back(texte);
  }
  void Progression(const std::string& nom, std::int64_t, std::int64_t) override
  {
    if (progressions.empty() || progressions.back() != nom)
      progressions.push_back(nom);
  }
  void FichierRemplace(const std::string& nom) override { remplaces.push_back(nom); }
  void FichierConserve(const std::string& nom, const std::string&) override
  {
    conserves.push_back(nom);
  }
  void NouvelleVersion(const std::string& version) override { nouvelles.push_back(version); }
  bool RemplacerTarifsModifies(const TarifsModifies& t) override
  {
    questions.push_back(t);
    return remplacerTarifsModifies;
  }
  std::vector<TarifsModifies> questions;
  bool remplacerTarifsModifies = false;
  std::vector<std::string> legendes;
  std::vector<bool> pointeurs;
  std::vector<std::string> messages;
  std::vector<std::string> informations;
  std::vector<std::string> progressions;
  std::vector<std::string> remplaces;
  std::vector<std::string> conserves;
  std::vector<std::string> nouvelles;
};

std::string SignatureDe(const std::string& contenu, const std::string& cleSecreteHex)
{
  return SignatureSodium::Signer(contenu, cleSecreteHex);
}

std::string CleDeTest(const char* nom)
{
  std::string cle = lireFichier(test::dossierFixtures() / "update" / nom);
  while (!cle.empty() && (cle.back() == '\n' || cle.back() == '\r'))
    cle.pop_back();
  return cle;
}

bool Contient(const std::vector<std::string>& textes, const std::string& partie)
{
  return std::any_of(textes.begin(), textes.end(),
                     [&](const std::string& t) { return t.find(partie) != std::string::npos; });
}

const std::vector<std::string> ToutesLesDonnees(std::begin(FichiersDonneesMaj),
                                                std::end(FichiersDonneesMaj));

// One data folder, one program file, one server, and the update between them. The build
// carries the test key: the description must be signed by it.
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
    donnees = std::make_unique<DonneesFictives>(dossier.chemin());
    dateLocale = donnees->tarifs.Datetarif;
    for (const std::string& nom : ToutesLesDonnees)
      avant[nom] = lireFichier(dossier / nom);
    nomsAvant = Noms();
  }

  // The signed description of the files served now: call it after them.
  std::string Offrir(const std::string& version, const std::string& date)
  {
    return serveur.decrire(version, date, CleDeTest("cle-test.sec"));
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
    return contenu;
  }

  FinMiseAJour Lancer(const std::string& motDePasse = MotDePasse,
                      std::chrono::milliseconds delai = std::chrono::seconds(30),
                      bool installer = true, bool paquet = false)
  {
    TransfertQt transfert(delai,
                          std::max<std::chrono::milliseconds>(delai * 3, std::chrono::seconds(1)));
    SignatureSodium signature(CleDeTest("cle-test.pub"));
    ConfigurationMiseAJour configuration;
    configuration.adresse = serveur.adresse();
    configuration.dossierDonnees = dossier.chemin();
    configuration.executable = executable;
    configuration.versionAppli = "1.1.4";
    configuration.installerProgramme = installer;
    configuration.paquetDistribution = paquet;
    configuration.aujourdhui = DateCivile{2026, 7, 2};
    MiseAJour miseAJour(configuration, {transfert, connexion, signature, processus, *donnees, vue});
    return miseAJour.Executer({Utilisateur, motDePasse});
  }

  // The data folder exactly as it was: the six files, the program, nothing added.
  void VerifierDossierInchange()
  {
    for (const std::string& nom : ToutesLesDonnees)
      EXPECT_EQ(lireFichier(dossier / nom), avant[nom]) << nom;
    EXPECT_EQ(lireFichier(executable), "programme 1.1.4");
    EXPECT_FALSE(fs::exists(dossier / "bin" / "oblitrix2"));
    EXPECT_FALSE(fs::exists(dossier / "timbres.maj"));
    EXPECT_EQ(Noms(), nomsAvant) << "nothing added to or removed from the data folder";
  }

  std::set<std::string> Noms() const
  {
    std::set<std::string> noms;
    for (const auto& entree : fs::directory_iterator(dossier.chemin()))
      noms.insert(entree.path().filename().string());
    return noms;
  }

  ServeurMaj serveur;
  DossierTemporaire dossier;
  fs::path executable;
  std::unique_ptr<DonneesFictives> donnees;
  std::string dateLocale;
  std::map<std::string, std::string> avant;
  std::set<std::string> nomsAvant;
  ConnexionFictive connexion;
  ProcessusFictif processus;
  VueEnregistree vue;
};

const std::vector<std::string> LegendesDeRecherche = {std::string(LegendeRecherche),
                                                      std::string(LegendeFin)};
const std::vector<std::string> DescriptionEtSignature = {"timbres.maj", "timbres.maj.sig"};

TEST_P(MiseAJourServeur, MemesDateEtVersionSeulLaDescriptionEstLue)
{
  Offrir("1.1.4", dateLocale);
  EXPECT_EQ(Lancer(), FinMiseAJour::AJour);

  EXPECT_EQ(serveur.servis(), DescriptionEtSignature);
  EXPECT_EQ(donnees->relectures, 1);
  EXPECT_EQ(vue.legendes, LegendesDeRecherche);
  EXPECT_EQ(vue.pointeurs, (std::vector<bool>{true, false}));
  EXPECT_TRUE(vue.messages.empty());
  ASSERT_EQ(vue.informations.size(), 1u);
  EXPECT_NE(vue.informations[0].find("sont à jour : rien n'a été modifié"), std::string::npos)
      << vue.informations[0];
  EXPECT_EQ(connexion.questions, 1);
  VerifierDossierInchange();
}

TEST_P(MiseAJourServeur, NouvelleDateRemplaceLesSixFichiers)
{
  const auto corps = NouvellesDonnees("Tarifs au 1er juillet 2026");
  Offrir("1.1.4", "Tarifs au 1er juillet 2026");
  EXPECT_EQ(Lancer(), FinMiseAJour::TarifsRemplaces);

  std::vector<std::string> attendus = DescriptionEtSignature;
  attendus.insert(attendus.end(), ToutesLesDonnees.begin(), ToutesLesDonnees.end());
  EXPECT_EQ(serveur.servis(), attendus);
  // Byte for byte as served: their SHA-256 is the description's.
  for (const std::string& nom : ToutesLesDonnees)
    EXPECT_EQ(lireFichier(dossier / nom), corps.at(nom)) << nom;
  EXPECT_EQ(vue.remplaces, ToutesLesDonnees);
  EXPECT_EQ(ExaminerTarifsLocaux(dossier.chemin()).etat, ExamenTarifsLocaux::Etat::Installes);
  // Installed before the record existed, the old set may hold edits: kept aside, not asked
  // about, since the tariffs are new.
  EXPECT_TRUE(vue.questions.empty());
  for (const std::string& nom : ToutesLesDonnees)
    EXPECT_EQ(lireFichier(dossier / "tarifs-remplaces-2026-07-02" / nom), avant[nom]) << nom;
  EXPECT_TRUE(Contient(vue.informations, "Vos tarifs précédents sont gardés dans le dossier « "
                                         "tarifs-remplaces-2026-07-02 »"));
  EXPECT_EQ(vue.progressions.front(), "timbres.maj");
  EXPECT_TRUE(Contient(vue.progressions, "crapide.txt"));
  EXPECT_EQ(donnees->tarifs.Datetarif, "Tarifs au 1er juillet 2026") << "tables read again";
  EXPECT_EQ(donnees->relectures, 1);
  EXPECT_TRUE(processus.demarrages.empty());
  EXPECT_EQ(vue.legendes, LegendesDeRecherche);
  EXPECT_TRUE(vue.messages.empty());
  EXPECT_TRUE(Contient(vue.informations,
                       "Les nouveaux tarifs (« Tarifs au 1er juillet 2026 ») sont en place."));
  for (const auto& entree : fs::directory_iterator(dossier.chemin()))
    EXPECT_EQ(entree.path().filename().string().rfind(".oblitrix-maj-", 0), std::string::npos)
        << "staging removed";
}

TEST_P(MiseAJourServeur, VersionsComparéesCommeDesNombres)
{
  struct Cas
  {
    const char* version;
    bool programme;
  };
  for (const Cas& c : {Cas{"1.1.10", true}, Cas{"1.1.3", false}, Cas{"1.0.99", false}}) {
    processus = ProcessusFictif();
    NouvellesDonnees(dateLocale);
    OffrirProgramme(std::string("programme ") + c.version);
    Offrir(c.version, dateLocale);
    const FinMiseAJour fin = Lancer();
    EXPECT_EQ(fin, c.programme ? FinMiseAJour::ProgrammeRemplace : FinMiseAJour::AJour)
        << c.version;
    EXPECT_EQ(processus.demarrages.size(), c.programme ? 1u : 0u) << c.version;
  }
}

TEST_P(MiseAJourServeur, NouvelleVersionVerifieeEstLanceeEnModeRelance)
{
  NouvellesDonnees(dateLocale);
  // Binary content: a NUL byte and a CR LF must come through unchanged.
  static constexpr char binaire[] = "\x7f"
                                    "ELF nouvelle version\0\r\n";
  const std::string programme = OffrirProgramme(std::string(binaire, sizeof binaire - 1));
  Offrir("1.2.0", dateLocale);
  EXPECT_EQ(Lancer(), FinMiseAJour::ProgrammeRemplace);

  const std::vector<std::string> servis = serveur.servis();
  ASSERT_EQ(servis.size(), 9u);
  EXPECT_EQ(servis[8], "oblitrix.exe");
  const fs::path nouveau = dossier / "bin" / "oblitrix2";
  EXPECT_EQ(lireFichier(nouveau), programme);
  EXPECT_NE(fs::status(nouveau).permissions() & fs::perms::owner_exec, fs::perms::none);
  EXPECT_EQ(lireFichier(executable), "programme 1.1.4") << "replaced only by the relaunch";

  ASSERT_EQ(processus.demarrages.size(), 1u);
  EXPECT_EQ(processus.demarrages[0].programme, nouveau);
  EXPECT_EQ(processus.demarrages[0].arguments, std::vector<std::string>{"/U"});
  EXPECT_EQ(processus.terminaisons, 1);
  EXPECT_EQ(donnees->preparations, 1) << "the stock is saved before the program ends";
  EXPECT_EQ(donnees->relectures, 0);
  EXPECT_EQ(vue.legendes, (std::vector<std::string>{std::string(LegendeRecherche),
                                                    std::string(LegendeExecutable)}));
  EXPECT_TRUE(vue.messages.empty());
  EXPECT_TRUE(Contient(vue.informations, "La nouvelle version 1.2.0 va être installée"));
}

TEST_P(MiseAJourServeur, AncienFichierNouveauRemplaceEntierement)
{
  dossier.ecrire("bin/oblitrix2",
                 "reste d'une mise à jour précédente, bien plus long que la nouvelle");
  NouvellesDonnees(dateLocale);
  const std::string programme = OffrirProgramme("court");
  Offrir("1.2.0", dateLocale);
  EXPECT_EQ(Lancer(), FinMiseAJour::ProgrammeRemplace);
  EXPECT_EQ(lireFichier(dossier / "bin" / "oblitrix2"), programme);
}

// A keyed build takes nothing from a description its maker did not sign.
TEST_P(MiseAJourServeur, DescriptionNonSigneeOuFalsifieeNeChangeRien)
{
  struct Cas
  {
    const char* description;
    std::function<void(ServeurMaj&, const std::string& signee)> falsifier;
  };
  const std::string autreCle = SignatureSodium::NouvellePaire().secrete;
  const Cas cas[] = {
      {"signature absente",
       [](ServeurMaj& s, const std::string& d) { s.fichier("timbres.maj", d); }},
      {"signature d'une autre clé",
       [&](ServeurMaj& s, const std::string& d) {
         s.fichier("timbres.maj.sig", SignatureDe(d, autreCle));
       }},
      {"description modifiée après la signature",
       [](ServeurMaj& s, const std::string& d) {
         s.fichier("timbres.maj", "1.3.0" + d.substr(5));
       }},
      {"signature tronquée",
       [](ServeurMaj& s, const std::string& d) {
         s.fichier("timbres.maj.sig", SignatureDe(d, CleDeTest("cle-test.sec")).substr(0, 32));
       }},
      {"signature servie en erreur 404",
       [](ServeurMaj& s, const std::string& d) {
         s.fichier("timbres.maj.sig", SignatureDe(d, CleDeTest("cle-test.sec")), 404);
       }},
  };
  for (const Cas& c : cas) {
    NouvellesDonnees("Tarifs au 1er juillet 2026");
    OffrirProgramme("programme 1.2.0");
    const std::string description = serveur.decrire("1.2.0", "Tarifs au 1er juillet 2026");
    serveur.fichier("timbres.maj.sig", SignatureDe(description, CleDeTest("cle-test.sec")));
    if (std::string(c.description) == "signature absente")
      serveur.fichier("timbres.maj.sig", "", 404);
    c.falsifier(serveur, description);
    vue = VueEnregistree();
    processus = ProcessusFictif();

    EXPECT_EQ(Lancer(), FinMiseAJour::NonAuthentique) << c.description;
    EXPECT_EQ(vue.messages, std::vector<std::string>{std::string(TitreMajImpossible) + " | " +
                                                     std::string(MessageDescriptionNonSignee)})
        << c.description;
    EXPECT_TRUE(processus.demarrages.empty()) << c.description;
    EXPECT_EQ(donnees->relectures, 0) << c.description;
    VerifierDossierInchange();
  }
  for (const std::string& nom : ToutesLesDonnees)
    EXPECT_EQ(serveur.demandes(nom), 0) << nom;
  EXPECT_EQ(serveur.demandes("oblitrix.exe"), 0);
}

// A genuine old program and its genuine old description replayed: the signed version says
// it is not newer; claiming a higher version breaks the signature.
TEST_P(MiseAJourServeur, AncienProgrammeAuthentiqueOffertCommeNouveau)
{
  NouvellesDonnees(dateLocale);
  OffrirProgramme("programme 1.1.3, authentique mais ancien");
  const std::string ancienne = Offrir("1.1.3", dateLocale);
  EXPECT_EQ(Lancer(), FinMiseAJour::AJour);
  EXPECT_EQ(serveur.demandes("oblitrix.exe"), 0);

  serveur.fichier("timbres.maj", "1.9.0" + ancienne.substr(5));
  vue = VueEnregistree();
  EXPECT_EQ(Lancer(), FinMiseAJour::NonAuthentique);
  EXPECT_EQ(serveur.demandes("oblitrix.exe"), 0);
  EXPECT_TRUE(processus.demarrages.empty());
  VerifierDossierInchange();
}

TEST_P(MiseAJourServeur, ProgrammeNonConformeNiLanceNiFin)
{
  struct Cas
  {
    const char* description;
    std::function<void(ServeurMaj&)> apresDescription;
    bool decrit;
    std::string_view message;
  };
  const Cas cas[] = {
      {"programme changé après la description",
       [](ServeurMaj& s) { s.fichier("oblitrix.exe", "programme modifié"); }, true,
       MessageNonAuthentique},
      {"programme absent de la description", [](ServeurMaj&) {}, false, MessageNonAuthentique},
      {"programme introuvable", [](ServeurMaj& s) { s.fichier("oblitrix.exe", "", 404); }, true,
       MessageNonTelechargee},
  };
  for (const Cas& c : cas) {
    NouvellesDonnees(dateLocale);
    if (c.decrit)
      OffrirProgramme("programme d'origine");
    Offrir("1.2.0", dateLocale);
    c.apresDescription(serveur);
    vue = VueEnregistree();
    donnees->relectures = 0;
    EXPECT_EQ(Lancer(), FinMiseAJour::ProgrammeNonInstalle) << c.description;
    EXPECT_FALSE(fs::exists(dossier / "bin" / "oblitrix2")) << c.description;
    EXPECT_TRUE(processus.demarrages.empty()) << c.description;
    EXPECT_EQ(processus.terminaisons, 0) << c.description;
    EXPECT_EQ(donnees->preparations, 0) << c.description;
    EXPECT_EQ(vue.messages, std::vector<std::string>{std::string(TitreMajImpossible) + " | " +
                                                     std::string(c.message)})
        << c.description;
    EXPECT_EQ(donnees->relectures, 1) << c.description;
    EXPECT_EQ(vue.legendes.back(), LegendeFin) << c.description;
    serveur.retirer("oblitrix.exe");
  }
}

TEST_P(MiseAJourServeur, DemarrageImpossibleOuStockNonSauveLeProgrammeContinue)
{
  for (const bool stockSauve : {true, false}) {
    NouvellesDonnees(dateLocale);
    OffrirProgramme("programme");
    Offrir("1.2.0", dateLocale);
    processus = ProcessusFictif();
    processus.demarrageReussi = false;
    donnees->finPossible = stockSauve;
    EXPECT_EQ(Lancer(), FinMiseAJour::ProgrammeNonInstalle) << stockSauve;
    EXPECT_EQ(processus.terminaisons, 0) << stockSauve;
    EXPECT_EQ(processus.demarrages.size(), stockSauve ? 1u : 0u) << stockSauve;
  }
}

TEST_P(MiseAJourServeur, LaLigneDeCommandeEtLePaquetAnnoncentSansInstaller)
{
  for (const bool paquet : {false, true}) {
    NouvellesDonnees(dateLocale);
    OffrirProgramme("programme");
    Offrir("1.2.0", dateLocale);
    vue = VueEnregistree();
    EXPECT_EQ(Lancer(MotDePasse, std::chrono::seconds(30), false, paquet),
              FinMiseAJour::NouvelleVersionAnnoncee);
    EXPECT_EQ(vue.nouvelles, std::vector<std::string>{"1.2.0"});
    EXPECT_TRUE(Contient(vue.informations,
                         paquet ? "Une nouvelle version 1.2.0 est disponible : installez-la avec "
                                  "le gestionnaire de paquets de votre système."
                                : "Une nouvelle version 1.2.0 est disponible"))
        << paquet;
  }
  EXPECT_EQ(serveur.demandes("oblitrix.exe"), 0);
  EXPECT_FALSE(fs::exists(dossier / "bin" / "oblitrix2"));
  EXPECT_EQ(serveur.servis().size(), 16u) << "the data files are still fetched";
}

TEST_P(MiseAJourServeur, MotDePasseRefuseAfficheLeMessageEtRienDePlus)
{
  NouvellesDonnees("Tarifs au 1er juillet 2026");
  OffrirProgramme("programme");
  Offrir("1.2.0", "Tarifs au 1er juillet 2026");
  EXPECT_EQ(Lancer("mauvais"), FinMiseAJour::Refusee);

  EXPECT_TRUE(serveur.servis().empty());
  for (const std::string& nom : ToutesLesDonnees)
    EXPECT_EQ(serveur.demandes(nom), 0) << nom;
  EXPECT_EQ(serveur.demandes("oblitrix.exe"), 0);
  EXPECT_EQ(vue.messages, std::vector<std::string>{std::string(TitreMajImpossible) + " | " +
                                                   std::string(MessageRefus)});
  EXPECT_EQ(vue.legendes, LegendesDeRecherche);
  EXPECT_EQ(vue.pointeurs, (std::vector<bool>{true, false}));
  EXPECT_EQ(donnees->relectures, 0);
  VerifierDossierInchange();
}

// The status decides, whatever page comes with it.
TEST_P(MiseAJourServeur, RefusReconnuAuStatutQuelQueSoitLeCorps)
{
  for (const int statut : {401, 403}) {
    for (const std::string& corps :
         {std::string(), std::string("<!DOCTYPE html><html><body>Accès refusé</body></html>"),
          std::string("1.2.0\r\nTarifs\r\n")}) {
      serveur.fichier("timbres.maj", corps, statut);
      vue = VueEnregistree();
      EXPECT_EQ(Lancer(), FinMiseAJour::Refusee) << statut << corps;
      EXPECT_EQ(vue.messages, std::vector<std::string>{std::string(TitreMajImpossible) + " | " +
                                                       std::string(MessageRefus)});
    }
  }
  VerifierDossierInchange();
}

TEST_P(MiseAJourServeur, DescriptionIllisibleDitPourquoi)
{
  struct Cas
  {
    std::string corps;
    int statut;
    const char* message;
  };
  const Cas cas[] = {
      {"1.2.0\r\n", 200, "illisible"},
      {"1.2.0", 200, "illisible"},
      {"", 200, "illisible"},
      {"<html><body>Erreur</body></html>\r\nsuite\r\n", 200, "illisible"},
      {"1.2.0\r\nTarifs\r\n", 500, "l'erreur 500"},
      {"<!DOCTYPE HTML PUBLIC>\n<title>404 Not Found</title>", 404, "l'erreur 404"},
  };
  for (const Cas& c : cas) {
    serveur.fichier("timbres.maj", c.corps, c.statut);
    vue = VueEnregistree();
    EXPECT_EQ(Lancer(), FinMiseAJour::DescriptionIllisible) << c.corps;
    EXPECT_EQ(vue.legendes, LegendesDeRecherche) << c.corps;
    ASSERT_EQ(vue.messages.size(), 1u) << c.corps;
    EXPECT_NE(vue.messages[0].find(c.message), std::string::npos) << vue.messages[0];
    EXPECT_EQ(donnees->relectures, 0) << c.corps;
  }
  VerifierDossierInchange();
}

// One bad file among the six: none replaced, and the user is told which and why.
TEST_P(MiseAJourServeur, UnFichierRefuseAucunNEstRemplace)
{
  struct Cas
  {
    const char* fichier;
    std::string corps;
    int statut;
    const char* raison;
  };
  const std::string date = "Tarifs au 1er juillet 2026";
  const std::string entetes = "Poids (g)\tFrance\tA\tB\tC\tOM1\tOM2";
  std::string binaire = date + "\r\n\x01\x02\r\n\t\r\n";
  for (int i = 0; i < 3000; ++i)
    binaire += static_cast<char>((i * 7919) % 256);
  const Cas cas[] = {
      {"ceco.txt", "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML 2.0//EN\">\n<title>500</title>\n",
       200, "page d'erreur"},
      {"lrapide.txt", "Maintenance en cours, revenez plus tard.", 200, "n'est pas celle annoncée"},
      {"ceco.txt", binaire, 200, "binaire"},
      {"ceco.txt", date + "\r\n" + entetes + "\r\n250\t-0,01\t0\t0\t0\t8,41\t8,41", 200, "-0,01"},
      {"ceco.txt", date + "\r\n" + entetes + "\tD\r\n250\t1\t0\t0\t0\t8,41\t8,41\t1", 200,
       "8 colonnes au lieu de 7"},
      {"ceco.txt", date + "\r\n" + entetes + "\r\n500\t1\t0\t0\t0\t1\t1\r\n250\t1\t0\t0\t0\t1\t1",
       200, "croissants"},
      {"ceco.txt", date + "\r\n" + entetes + "\r\n250\tabc\t0\t0\t0\t1\t1", 200, "abc"},
      {"ceco.txt", "Autre date\r\n" + entetes + "\r\n250\t1\t0\t0\t0\t1\t1", 200,
       "n'est pas celle annoncée"},
      {"Destinations.txt", "France\r\nAllemagne\r\n", 200, "champs"},
      {"Destinations.txt", "Allemagne\tZ\tA\t\tLSA\r\n", 200, "codes de zone inconnus"},
      {"lverte.txt", "", 500, "erreur 500"},
      {"crapide.txt", "", 200, "vide"},
  };
  for (const Cas& c : cas) {
    NouvellesDonnees(date);
    serveur.fichier(c.fichier, c.corps, c.statut);
    Offrir("1.1.4", date);
    vue = VueEnregistree();
    EXPECT_EQ(Lancer(), FinMiseAJour::DonneesRefusees) << c.fichier << " " << c.raison;
    ASSERT_EQ(vue.messages.size(), 1u) << c.raison;
    EXPECT_NE(vue.messages[0].find("« " + std::string(c.fichier) + " »"), std::string::npos)
        << vue.messages[0];
    EXPECT_NE(vue.messages[0].find(c.raison), std::string::npos) << vue.messages[0];
    EXPECT_NE(vue.messages[0].find("aucun tarif n'a été modifié"), std::string::npos)
        << vue.messages[0];
    EXPECT_TRUE(vue.remplaces.empty()) << c.raison;
    EXPECT_EQ(donnees->relectures, 0) << c.raison;
    EXPECT_EQ(donnees->tarifs.Datetarif, dateLocale);
    VerifierDossierInchange();
  }
}

// The maker publishes a newer program with the same tariff date, while the user changed a price
// since the set was installed: his tariffs are replaced only on his word, and then kept aside;
// the files installed are the maker's, byte for byte, and recorded.
TEST_P(MiseAJourServeur, NouvelleVersionMemeDateTarifsModifiesJamaisRemplacesSansAccord)
{
  const std::string date = "Tarifs au 1er juillet 2026";
  const auto corps = NouvellesDonnees(date);
  Offrir("1.1.4", date);
  ASSERT_EQ(Lancer(), FinMiseAJour::TarifsRemplaces);
  fs::remove_all(dossier / "tarifs-remplaces-2026-07-02");
  ASSERT_EQ(ExaminerTarifsLocaux(dossier.chemin()).etat, ExamenTarifsLocaux::Etat::Installes);

  std::string modifie = corps.at("lrapide.txt");
  const std::size_t prix = modifie.find("\t3,47\t");
  ASSERT_NE(prix, std::string::npos);
  modifie.replace(prix, 6, "\t3,99\t");
  dossier.ecrire("lrapide.txt", modifie);
  const ExamenTarifsLocaux examen = ExaminerTarifsLocaux(dossier.chemin());
  EXPECT_EQ(examen.etat, ExamenTarifsLocaux::Etat::Modifies);
  EXPECT_EQ(examen.modifies, std::vector<std::string>{"lrapide.txt"});

  // Asked, the user says no: nothing changes, and the run says so.
  NouvellesDonnees(date);
  Offrir("1.2.0", date);
  vue = VueEnregistree();
  EXPECT_EQ(Lancer(MotDePasse, std::chrono::seconds(30), false),
            FinMiseAJour::TarifsModifiesGardes);
  ASSERT_EQ(vue.questions.size(), 1u);
  EXPECT_EQ(vue.questions[0].fichiers, std::vector<std::string>{"lrapide.txt"});
  EXPECT_EQ(vue.questions[0].dateOfferte, date);
  EXPECT_EQ(vue.questions[0].dossierGarde, "tarifs-remplaces-2026-07-02");
  EXPECT_FALSE(vue.questions[0].memeDate);
  EXPECT_EQ(lireFichier(dossier / "lrapide.txt"), modifie);
  for (const std::string& nom : ToutesLesDonnees) {
    if (nom != "lrapide.txt") {
      EXPECT_EQ(lireFichier(dossier / nom), corps.at(nom)) << nom;
    }
  }
  EXPECT_FALSE(fs::exists(dossier / "tarifs-remplaces-2026-07-02"));
  EXPECT_TRUE(vue.remplaces.empty());
  EXPECT_TRUE(Contient(vue.informations, "Vos tarifs modifiés (lrapide.txt) sont gardés"));
  EXPECT_EQ(vue.nouvelles, std::vector<std::string>{"1.2.0"}) << "the new version still told";

  // Asked again, the user says yes: the maker's files, his own kept aside.
  vue = VueEnregistree();
  vue.remplacerTarifsModifies = true;
  EXPECT_EQ(Lancer(MotDePasse, std::chrono::seconds(30), false),
            FinMiseAJour::NouvelleVersionAnnoncee);
  ASSERT_EQ(vue.questions.size(), 1u);
  for (const std::string& nom : ToutesLesDonnees)
    EXPECT_EQ(lireFichier(dossier / nom), corps.at(nom)) << nom;
  EXPECT_EQ(lireFichier(dossier / "tarifs-remplaces-2026-07-02" / "lrapide.txt"), modifie);
  EXPECT_EQ(ExaminerTarifsLocaux(dossier.chemin()).etat, ExamenTarifsLocaux::Etat::Installes);
  EXPECT_TRUE(Contient(vue.informations, "tarifs-remplaces-2026-07-02"));

  // Installed as recorded, a next set replaces them without a question nor a copy.
  const auto suivants = NouvellesDonnees("Tarifs au 1er janvier 2027");
  Offrir("1.1.4", "Tarifs au 1er janvier 2027");
  vue = VueEnregistree();
  EXPECT_EQ(Lancer(), FinMiseAJour::TarifsRemplaces);
  EXPECT_TRUE(vue.questions.empty());
  EXPECT_FALSE(fs::exists(dossier / "tarifs-remplaces-2026-07-02-2"));
  EXPECT_EQ(lireFichier(dossier / "lrapide.txt"), suivants.at("lrapide.txt"));
}

// Without a record (a folder older than it), the same date with other prices can only be the
// user's edits: asked about too. The same tables, but for a line end, are no edit.
TEST_P(MiseAJourServeur, SansEmpreinteMemeDateAutresPrixEstUneModification)
{
  NouvellesDonnees(dateLocale);
  Offrir("1.2.0", dateLocale);
  EXPECT_EQ(Lancer(MotDePasse, std::chrono::seconds(30), false),
            FinMiseAJour::NouvelleVersionAnnoncee);
  EXPECT_TRUE(vue.questions.empty()) << "the shipped files, a line end apart";

  fs::remove(dossier / "tarifs-installes.sha256");
  std::string modifie = lireFichier(dossier / "lverte.txt");
  modifie.replace(modifie.find("\t1,52\t"), 6, "\t1,60\t");
  dossier.ecrire("lverte.txt", modifie);
  NouvellesDonnees(dateLocale);
  Offrir("1.2.0", dateLocale);
  vue = VueEnregistree();
  EXPECT_EQ(Lancer(MotDePasse, std::chrono::seconds(30), false),
            FinMiseAJour::TarifsModifiesGardes);
  ASSERT_EQ(vue.questions.size(), 1u);
  EXPECT_TRUE(vue.questions[0].memeDate);
  EXPECT_EQ(vue.questions[0].fichiers, std::vector<std::string>{"lverte.txt"});
  EXPECT_EQ(lireFichier(dossier / "lverte.txt"), modifie);
  EXPECT_NE(QuestionTarifsModifies(vue.questions[0]).find("pour la même date"), std::string::npos);
}

// Three files served, then the server fails: the date stays, so the next run fetches them all.
TEST_P(MiseAJourServeur, JeuPartielPuis503NeChangeRien)
{
  NouvellesDonnees("Tarifs au 1er juillet 2026");
  serveur.fichier("crapide.txt", "Service indisponible", 503);
  Offrir("1.1.4", "Tarifs au 1er juillet 2026");
  EXPECT_EQ(Lancer(), FinMiseAJour::DonneesRefusees);
  EXPECT_EQ(serveur.servis().size(), 6u) << "description, signature, three files and the 503";
  ASSERT_EQ(vue.messages.size(), 1u);
  EXPECT_NE(vue.messages[0].find("« crapide.txt »"), std::string::npos) << vue.messages[0];
  EXPECT_NE(vue.messages[0].find("erreur 503"), std::string::npos) << vue.messages[0];
  VerifierDossierInchange();

  NouvellesDonnees("Tarifs au 1er juillet 2026");
  Offrir("1.1.4", "Tarifs au 1er juillet 2026");
  vue = VueEnregistree();
  EXPECT_EQ(Lancer(), FinMiseAJour::TarifsRemplaces);
  EXPECT_EQ(vue.remplaces, ToutesLesDonnees);
}

TEST_P(MiseAJourServeur, ServeurMuetUneSeuleReprise)
{
  serveur.silencieux("timbres.maj");
  EXPECT_EQ(Lancer(MotDePasse, std::chrono::milliseconds(300)), FinMiseAJour::Injoignable);
  EXPECT_EQ(serveur.demandes("timbres.maj"), 2);
  ASSERT_EQ(vue.messages.size(), 1u);
  EXPECT_NE(vue.messages[0].find("dans le délai"), std::string::npos) << vue.messages[0];
  VerifierDossierInchange();
}

TEST_P(MiseAJourServeur, AnnulationPendantLeTransfertNeChangeRien)
{
  class VueAnnulant : public VueEnregistree
  {
  public:
    bool AnnulationDemandee() override { return true; }
  };
  serveur.silencieux("timbres.maj");
  VueAnnulant annulant;
  TransfertQt transfert(std::chrono::seconds(5), std::chrono::seconds(5));
  SignatureSodium signature(CleDeTest("cle-test.pub"));
  ConfigurationMiseAJour configuration;
  configuration.adresse = serveur.adresse();
  configuration.dossierDonnees = dossier.chemin();
  configuration.executable = executable;
  configuration.versionAppli = "1.1.4";
  MiseAJour miseAJour(configuration,
                      {transfert, connexion, signature, processus, *donnees, annulant});
  const auto debut = std::chrono::steady_clock::now();
  EXPECT_EQ(miseAJour.Executer({Utilisateur, MotDePasse}), FinMiseAJour::Annulee);
  EXPECT_LT(std::chrono::steady_clock::now() - debut, std::chrono::seconds(3));
  EXPECT_EQ(annulant.messages, std::vector<std::string>{std::string(TitreMajImpossible) + " | " +
                                                        std::string(MessageAnnulee)});
  VerifierDossierInchange();
}

TEST_P(MiseAJourServeur, SansConnexionRienNeSePasse)
{
  Offrir("1.2.0", "Tarifs au 1er juillet 2026");
  connexion.connecte = false;
  EXPECT_EQ(Lancer(), FinMiseAJour::NonConnecte);
  EXPECT_EQ(serveur.demandes("timbres.maj"), 0);
  EXPECT_TRUE(vue.legendes.empty());
  EXPECT_TRUE(vue.pointeurs.empty());
  EXPECT_EQ(vue.messages, std::vector<std::string>{std::string(TitreMajImpossible) + " | " +
                                                   std::string(MessageNonConnecte)});
  EXPECT_EQ(donnees->relectures, 0);
  VerifierDossierInchange();
}

INSTANTIATE_TEST_SUITE_P(Authentification, MiseAJourServeur,
                         ::testing::Values(ServeurMaj::Authentification::Basic,
                                           ServeurMaj::Authentification::Digest),
                         [](const auto& info) {
                           return info.param == ServeurMaj::Authentification::Basic
                                      ? std::string("Basic")
                                      : std::string("Digest");
                         });

TEST(TransfertQt, AdressesHorsDuWebRefusees)
{
  Application();
  TransfertQt transfert;
  for (const char* adresse :
       {"file:///etc/passwd", "qrc:/images/x.png", "pas une adresse", "http://"})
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
  EXPECT_EQ(
      transfert.Telecharger("http://127.0.0.1:" + std::to_string(port) + "/timbres/timbres.maj", {})
          .issue,
      IssueTransfert::Echec);
}

// https:// checks the server's certificate: one the system does not trust gets no request, so
// no password, and the user is told.
TEST(TransfertQt, CertificatNonReconnuRefuse)
{
  Application();
  DossierTemporaire cles;
  QProcess openssl;
  openssl.start(QStringLiteral("openssl"),
                {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                 QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                 QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                 QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                 QStringLiteral("-keyout"), QString::fromStdString((cles / "cle.pem").string()),
                 QStringLiteral("-out"),
                 QString::fromStdString((cles / "certificat.pem").string())});
  ASSERT_TRUE(openssl.waitForFinished(30000));
  ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();

  httplib::SSLServer serveur((cles / "certificat.pem").c_str(), (cles / "cle.pem").c_str());
  std::atomic<int> requetes{0};
  serveur.Get(R"(/timbres/(.+))", [&](const httplib::Request&, httplib::Response& reponse) {
    ++requetes;
    reponse.set_content("1.2.0\r\nTarifs\r\n", "text/plain");
  });
  const int port = serveur.bind_to_any_port("127.0.0.1");
  std::thread fil([&] { serveur.listen_after_bind(); });
  while (!serveur.is_running())
    std::this_thread::yield();

  TransfertQt transfert(std::chrono::seconds(5), std::chrono::seconds(5));
  const std::string adresse = "https://127.0.0.1:" + std::to_string(port) + "/timbres/timbres.maj";
  const ReponseTransfert reponse = transfert.Telecharger(adresse, {Utilisateur, MotDePasse});
  serveur.stop();
  fil.join();
  EXPECT_EQ(reponse.issue, IssueTransfert::ReponseIncorrecte);
  EXPECT_EQ(requetes, 0);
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

TEST(SignatureSodium, PaireNeuveSigneEtVerifie)
{
  const SignatureSodium::PaireDeCles paire = SignatureSodium::NouvellePaire();
  ASSERT_EQ(paire.publique.size(), 64u);
  ASSERT_EQ(paire.secrete.size(), 128u);
  SignatureSodium verificateur(paire.publique);
  EXPECT_TRUE(verificateur.CleDisponible());
  const std::string signature = SignatureSodium::Signer("description", paire.secrete);
  EXPECT_TRUE(verificateur.SignatureValide("description", signature));
  EXPECT_FALSE(verificateur.SignatureValide("descriptioN", signature));
  EXPECT_TRUE(SignatureSodium::Signer("description", paire.secrete.substr(1)).empty());
  EXPECT_FALSE(SignatureSodium("").CleDisponible());
}

TEST(SignatureSodium, CleInvalideRefuseTout)
{
  ASSERT_GE(sodium_init(), 0);
  const std::string signature = SignatureDe("contenu", CleDeTest("cle-test.sec"));
  EXPECT_TRUE(SignatureSodium(CleDeTest("cle-test.pub")).SignatureValide("contenu", signature));
  for (const std::string& cle :
       {std::string(), std::string(64, 'z'), CleDeTest("cle-test.pub").substr(2)})
    EXPECT_FALSE(SignatureSodium(cle).SignatureValide("contenu", signature)) << cle;
}

} // namespace
} // namespace oblitrix
