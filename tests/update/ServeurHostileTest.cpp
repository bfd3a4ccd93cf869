// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/FichierTexte.h"
#include "support/ApplicationCoeur.h"
#include "support/ConnexionFictive.h"
#include "support/DonneesFictives.h"
#include "support/DossierTemporaire.h"
#include "support/ExecutionCli.h"
#include "support/ProcessusFictif.h"
#include "update/ControleDonnees.h"
#include "update/DescriptionMaj.h"
#include "update/Empreinte.h"
#include "update/MiseAJour.h"
#include "update/plateforme/TransfertQt.h"

#include <QFile>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

// The update against servers that misbehave: answers too large, stalled, redirected in a loop or
// to another host, cut short of their announced length. Nothing local may be replaced by them,
// credentials never leave for another host, and the user is told.
namespace oblitrix {
namespace {

namespace fs = std::filesystem;
using test::DossierTemporaire;
using test::lireFichier;

using test::Application;

constexpr const char* Utilisateur = "postier";
constexpr const char* MotDePasse = "s3cret";
// "postier:s3cret" in base 64, as a client sends it for Basic authentication.
constexpr const char* AutorisationAttendue = "Authorization: Basic cG9zdGllcjpzM2NyZXQ=";

struct RequeteRecue
{
  std::string fichier; // the last part of the path
  bool autorisee = false;
  bool identifiantsPresents = false;
};

// A bare HTTP server on 127.0.0.1, one thread per connection, that answers each request with
// whatever bytes its handler writes, however wrong. Every connection is closed after one answer.
class ServeurBrut
{
public:
  using Gestionnaire =
      std::function<void(int prise, const RequeteRecue&, const std::atomic<bool>& arret)>;

  explicit ServeurBrut(Gestionnaire gestionnaire) : gestionnaire_(std::move(gestionnaire))
  {
    ecoute_ = ::socket(AF_INET, SOCK_STREAM, 0);
    const int oui = 1;
    ::setsockopt(ecoute_, SOL_SOCKET, SO_REUSEADDR, &oui, sizeof oui);
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    adresse.sin_port = 0;
    if (::bind(ecoute_, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0 ||
        ::listen(ecoute_, 16) != 0)
      throw std::runtime_error("écoute impossible");
    socklen_t longueur = sizeof adresse;
    ::getsockname(ecoute_, reinterpret_cast<sockaddr*>(&adresse), &longueur);
    port_ = ntohs(adresse.sin_port);
    fil_ = std::thread([this] { Accepter(); });
  }

  ~ServeurBrut()
  {
    arret_ = true;
    fil_.join();
    for (std::thread& connexion : connexions_)
      connexion.join();
    ::close(ecoute_);
  }

  ServeurBrut(const ServeurBrut&) = delete;
  ServeurBrut& operator=(const ServeurBrut&) = delete;

  int port() const { return port_; }
  std::string dossier() const { return "http://127.0.0.1:" + std::to_string(port_) + "/timbres/"; }

  std::vector<RequeteRecue> requetes() const
  {
    std::lock_guard verrou(verrou_);
    return requetes_;
  }

private:
  void Accepter()
  {
    while (!arret_) {
      pollfd attente{ecoute_, POLLIN, 0};
      if (::poll(&attente, 1, 20) <= 0)
        continue;
      const int prise = ::accept(ecoute_, nullptr, nullptr);
      if (prise < 0)
        continue;
      connexions_.emplace_back([this, prise] { Servir(prise); });
    }
  }

  void Servir(int prise)
  {
    std::string entetes;
    char tampon[4096];
    while (!arret_ && entetes.find("\r\n\r\n") == std::string::npos) {
      pollfd attente{prise, POLLIN, 0};
      if (::poll(&attente, 1, 20) <= 0)
        continue;
      const ssize_t lus = ::recv(prise, tampon, sizeof tampon, 0);
      if (lus <= 0)
        break;
      entetes.append(tampon, static_cast<std::size_t>(lus));
    }
    if (entetes.find("\r\n\r\n") != std::string::npos) {
      RequeteRecue requete;
      const std::size_t debut = entetes.find(' ') + 1;
      const std::string chemin = entetes.substr(debut, entetes.find(' ', debut) - debut);
      requete.fichier = chemin.substr(chemin.rfind('/') + 1);
      requete.identifiantsPresents = entetes.find("\r\nAuthorization:") != std::string::npos;
      requete.autorisee = entetes.find(AutorisationAttendue) != std::string::npos;
      {
        std::lock_guard verrou(verrou_);
        requetes_.push_back(requete);
      }
      gestionnaire_(prise, requete, arret_);
    }
    ::shutdown(prise, SHUT_RDWR);
    ::close(prise);
  }

  Gestionnaire gestionnaire_;
  int ecoute_ = -1;
  int port_ = 0;
  std::atomic<bool> arret_{false};
  std::thread fil_;
  std::vector<std::thread> connexions_; // touched by the accepting thread only, then joined
  mutable std::mutex verrou_;
  std::vector<RequeteRecue> requetes_;
};

bool Envoyer(int prise, std::string_view octets)
{
  while (!octets.empty()) {
    const ssize_t ecrits = ::send(prise, octets.data(), octets.size(), MSG_NOSIGNAL);
    if (ecrits <= 0)
      return false;
    octets.remove_prefix(static_cast<std::size_t>(ecrits));
  }
  return true;
}

void Repondre(int prise, const std::string& corps, const std::string& statut = "200 OK")
{
  Envoyer(prise, "HTTP/1.1 " + statut + "\r\nContent-Type: text/plain\r\nContent-Length: " +
                     std::to_string(corps.size()) + "\r\nConnection: close\r\n\r\n" + corps);
}

void Refuser(int prise)
{
  const std::string page = "<html><body>401 Authorization Required</body></html>";
  Envoyer(prise,
          "HTTP/1.1 401 Authorization Required\r\nWWW-Authenticate: Basic realm=\"timbres\"\r\n"
          "Content-Type: text/html\r\nContent-Length: " +
              std::to_string(page.size()) + "\r\nConnection: close\r\n\r\n" + page);
}

// Streams a body of this many bytes, or until the client goes away or the server stops.
void EnvoyerVolumineux(int prise, std::size_t taille, bool annoncee, const std::atomic<bool>& arret)
{
  std::string entetes =
      "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n";
  if (annoncee)
    entetes += "Content-Length: " + std::to_string(taille) + "\r\n";
  if (!Envoyer(prise, entetes + "\r\n"))
    return;
  const std::string bloc(64 * 1024, 'x');
  for (std::size_t envoyes = 0; envoyes < taille && !arret; envoyes += bloc.size()) {
    if (!Envoyer(prise, std::string_view(bloc).substr(0, std::min(bloc.size(), taille - envoyes))))
      return;
  }
}

// The ways a server misbehaves on one file.
enum class Travers {
  CentMegaOctetsAnnonces,    // Content-Length of 100 MB, body streamed
  CentMegaOctetsNonAnnonces, // no Content-Length, 100 MB until the connection closes
  EntetesPuisSilence,        // headers and a few bytes, then nothing
  BoucleDeRedirections,      // 302 to itself, forever
  RedirectionAilleurs,       // 302 to another server
  LongueurMensongere,        // Content-Length of 5000, 100 bytes sent, connection closed
  GoutteAGoutte,             // one byte every 100 ms, never silent long enough to time out
};

std::string NomDuTravers(const ::testing::TestParamInfo<Travers>& info)
{
  switch (info.param) {
  case Travers::CentMegaOctetsAnnonces:
    return "CentMegaOctetsAnnonces";
  case Travers::CentMegaOctetsNonAnnonces:
    return "CentMegaOctetsNonAnnonces";
  case Travers::EntetesPuisSilence:
    return "EntetesPuisSilence";
  case Travers::BoucleDeRedirections:
    return "BoucleDeRedirections";
  case Travers::RedirectionAilleurs:
    return "RedirectionAilleurs";
  case Travers::LongueurMensongere:
    return "LongueurMensongere";
  case Travers::GoutteAGoutte:
    return "GoutteAGoutte";
  }
  return "Inconnu";
}

// A second server, another host for the update's point of view: it asks for credentials and
// notes whether any were offered.
class ServeurTiers
{
public:
  ServeurTiers()
      : serveur_([](int prise, const RequeteRecue& requete, const std::atomic<bool>&) {
          if (!requete.identifiantsPresents)
            Refuser(prise);
          else
            Repondre(prise, "1.1.4\r\nvolé\r\n");
        })
  {
  }
  const ServeurBrut& serveur() const { return serveur_; }

private:
  ServeurBrut serveur_;
};

// The maker's server, asking for Basic credentials, answering well-formed files except the
// ones marked hostile, which misbehave in the way given.
class ServeurHostile
{
public:
  ServeurHostile(Travers travers, const ServeurTiers& tiers) : travers_(travers), tiers_(tiers) {}

  void fichier(const std::string& nom, std::string corps)
  {
    std::lock_guard verrou(verrou_);
    fichiers_[nom] = std::move(corps);
  }
  void hostile(const std::string& nom)
  {
    std::lock_guard verrou(verrou_);
    hostiles_[nom] = true;
  }

  std::string dossier() const { return serveur_.dossier(); }
  const ServeurBrut& serveur() const { return serveur_; }

private:
  void Servir(int prise, const RequeteRecue& requete, const std::atomic<bool>& arret)
  {
    if (!requete.autorisee) {
      Refuser(prise);
      return;
    }
    std::string corps;
    bool hostile = false;
    {
      std::lock_guard verrou(verrou_);
      hostile = hostiles_.count(requete.fichier) != 0;
      const auto trouve = fichiers_.find(requete.fichier);
      if (!hostile && trouve == fichiers_.end()) {
        Repondre(prise, "absent", "404 Not Found");
        return;
      }
      if (!hostile)
        corps = trouve->second;
    }
    if (!hostile) {
      Repondre(prise, corps);
      return;
    }
    switch (travers_) {
    case Travers::CentMegaOctetsAnnonces:
      EnvoyerVolumineux(prise, std::size_t{100} << 20, true, arret);
      break;
    case Travers::CentMegaOctetsNonAnnonces:
      EnvoyerVolumineux(prise, std::size_t{100} << 20, false, arret);
      break;
    case Travers::EntetesPuisSilence:
      Envoyer(prise,
              "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\n1.2.0\r\n");
      while (!arret)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      break;
    case Travers::BoucleDeRedirections:
      Envoyer(prise, "HTTP/1.1 302 Found\r\nLocation: " + serveur_.dossier() + requete.fichier +
                         "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
      break;
    case Travers::RedirectionAilleurs:
      Envoyer(prise, "HTTP/1.1 302 Found\r\nLocation: " + tiers_.serveur().dossier() +
                         requete.fichier + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
      break;
    case Travers::LongueurMensongere:
      Envoyer(prise, "HTTP/1.1 200 OK\r\nContent-Length: 5000\r\nConnection: close\r\n\r\n" +
                         std::string("1.1.4\r\nTarifs mentis\r\n") + std::string(78, 'x'));
      break;
    case Travers::GoutteAGoutte:
      if (!Envoyer(prise, "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\nConnection: close\r\n\r\n"))
        break;
      while (!arret && Envoyer(prise, "x"))
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      break;
    }
  }

  Travers travers_;
  const ServeurTiers& tiers_;
  std::mutex verrou_;
  std::map<std::string, std::string> fichiers_;
  std::map<std::string, bool> hostiles_;
  ServeurBrut serveur_{[this](int prise, const RequeteRecue& requete,
                              const std::atomic<bool>& arret) { Servir(prise, requete, arret); }};
};

// What the run showed and asked for.
class VueNotee : public VueMiseAJour
{
public:
  void Legende(const std::string& legende) override { derniereLegende = legende; }
  void PointeurOccupe(bool occupe) override { pointeurOccupe = occupe; }
  void Message(const std::string& texte, const std::string&) override { messages.push_back(texte); }
  void Information(const std::string& texte, const std::string&) override
  {
    informations.push_back(texte);
  }
  void FichierRemplace(const std::string& nom) override { remplaces.push_back(nom); }
  void FichierConserve(const std::string& nom, const std::string&) override
  {
    conserves.push_back(nom);
  }

  std::string derniereLegende;
  bool pointeurOccupe = false;
  std::vector<std::string> messages;
  std::vector<std::string> informations;
  std::vector<std::string> remplaces;
  std::vector<std::string> conserves;
};

// A keyed build whose maker signs whatever this server describes.
class SignatureAcceptee : public VerificateurSignature
{
public:
  bool CleDisponible() const override { return true; }
  bool SignatureValide(std::string_view, std::string_view) override { return true; }
};

std::string PremiereLigne(const std::string& contenu)
{
  return contenu.substr(0, contenu.find("\r\n"));
}

class ServeurHostileTest : public ::testing::TestWithParam<Travers>
{
protected:
  ServeurHostileTest() : serveur(GetParam(), tiers)
  {
    Application();
    donnees.copierDonneesLivrees();
    donnees.ecrire("timbres.txt", "0.53\r\n\r\n10\r\n\r\n");
    donnees.ecrire("oblitrix", "ancien programme");
    dateLocale = PremiereLigne(lireFichier(donnees / "lrapide.txt"));
    tables.emplace(donnees.chemin());
    for (const auto& entree : fs::directory_iterator(donnees.chemin()))
      avant[entree.path().filename().string()] = lireFichier(entree.path());
    for (const std::string_view nom : FichiersDonneesMaj) {
      std::string corps = lireFichier(donnees / nom);
      corps.resize(corps.size() - 2); // the update adds one line end
      serveur.fichier(std::string(nom), corps);
      empreintes[std::string(nom)] = EmpreinteSha256(corps);
    }
    serveur.fichier("oblitrix.exe", "nouveau programme");
    serveur.fichier("timbres.maj.sig", "signature");
    // A hostile program that still arrives whole is the 100 MB of 'x' the server streams.
    empreintes["oblitrix.exe"] = GetParam() == Travers::CentMegaOctetsAnnonces ||
                                         GetParam() == Travers::CentMegaOctetsNonAnnonces
                                     ? EmpreinteSha256(std::string(std::size_t{100} << 20, 'x'))
                                     : EmpreinteSha256("nouveau programme");
  }

  // The six files under another tariff date, as a newer set.
  void ServirAvecDate(const std::string& date)
  {
    for (const std::string_view nomVue : FichiersDonneesMaj) {
      const std::string nom(nomVue);
      std::string corps = lireFichier(donnees / nom);
      corps.resize(corps.size() - 2);
      if (nom != "Destinations.txt")
        corps = date + corps.substr(corps.find("\r\n"));
      serveur.fichier(nom, corps);
      empreintes[nom] = EmpreinteSha256(corps);
    }
  }

  void Decrire(const std::string& version, const std::string& date)
  {
    std::string description = version + "\r\n" + date + "\r\n\r\n";
    for (const auto& [nom, empreinte] : empreintes)
      description += DescriptionMaj::LigneEmpreinte(nom, empreinte) + "\r\n";
    serveur.fichier("timbres.maj", description);
  }

  FinMiseAJour Executer()
  {
    ConfigurationMiseAJour configuration;
    configuration.adresse = serveur.dossier();
    configuration.dossierDonnees = donnees.chemin();
    configuration.executable = donnees / "oblitrix";
    configuration.versionAppli = "1.1.4";
    MiseAJour miseAJour(configuration, {transfert, connexion, signature, processus, *tables, vue});
    return miseAJour.Executer({Utilisateur, MotDePasse});
  }

  // Every file of the data folder as it was, but the description, which each run fetches anew.
  void AttendreDossierIntact() const
  {
    for (const auto& [nom, contenu] : avant) {
      if (nom != "timbres.maj") {
        EXPECT_EQ(lireFichier(donnees / nom), contenu) << nom << " a été remplacé";
      }
    }
    EXPECT_FALSE(fs::exists(donnees / "oblitrix2"));
    EXPECT_FALSE(fs::exists(donnees / "timbres.maj"));
    std::size_t noms = 0;
    for ([[maybe_unused]] const auto& entree : fs::directory_iterator(donnees.chemin()))
      ++noms;
    EXPECT_EQ(noms, avant.size()) << "nothing added to the data folder";
  }

  // What a run against this misbehaviour must end with.
  FinMiseAJour FinAttendue() const
  {
    switch (GetParam()) {
    case Travers::EntetesPuisSilence:
    case Travers::GoutteAGoutte:
      return FinMiseAJour::Injoignable;
    default:
      return FinMiseAJour::ReponseIncorrecte;
    }
  }

  // No credentials ever reached the other host.
  void AttendreTiersSansIdentifiants() const
  {
    for (const RequeteRecue& requete : tiers.serveur().requetes())
      EXPECT_FALSE(requete.identifiantsPresents) << requete.fichier;
  }

  DossierTemporaire donnees;
  std::string dateLocale;
  std::map<std::string, std::string> avant;
  ServeurTiers tiers;
  ServeurHostile serveur;

  TransfertQt transfert{std::chrono::milliseconds(400), std::chrono::milliseconds(700)};
  std::map<std::string, std::string> empreintes;
  test::ConnexionFictive connexion;
  SignatureAcceptee signature;
  test::ProcessusFictif processus;
  // Read once the data folder is filled.
  std::optional<test::DonneesFictives> tables;
  VueNotee vue;
};

TEST_P(ServeurHostileTest, DescriptionHostileNeRemplaceRien)
{
  serveur.hostile("timbres.maj");

  const auto debut = std::chrono::steady_clock::now();
  EXPECT_EQ(Executer(), FinAttendue());
  // The whole-answer deadline holds against a drip: two tries of 0.7 s, not minutes.
  EXPECT_LT(std::chrono::steady_clock::now() - debut, std::chrono::seconds(20));

  AttendreDossierIntact();
  EXPECT_TRUE(vue.remplaces.empty());
  EXPECT_EQ(vue.derniereLegende, LegendeFin);
  EXPECT_FALSE(vue.pointeurOccupe);
  ASSERT_EQ(vue.messages.size(), 1u);
  EXPECT_NE(vue.messages[0].find(FinAttendue() == FinMiseAJour::Injoignable ? "dans le délai"
                                                                            : "incorrecte"),
            std::string::npos)
      << vue.messages[0];
  EXPECT_EQ(vue.messages[0].find("ne répond pas"), std::string::npos) << vue.messages[0];
  AttendreTiersSansIdentifiants();
  for (const RequeteRecue& requete : serveur.serveur().requetes())
    EXPECT_EQ(requete.fichier, "timbres.maj") << "rien d'autre n'est demandé";
}

TEST_P(ServeurHostileTest, FichierDeDonneesHostileNeRemplaceRien)
{
  ServirAvecDate("Tarifs du 1er juillet 2099");
  Decrire("1.1.4", "Tarifs du 1er juillet 2099");
  serveur.hostile("crapide.txt");

  EXPECT_EQ(Executer(), FinAttendue());

  AttendreDossierIntact();
  EXPECT_TRUE(vue.remplaces.empty());
  ASSERT_EQ(vue.messages.size(), 1u);
  EXPECT_NE(vue.messages[0].find("« crapide.txt »"), std::string::npos) << vue.messages[0];
  EXPECT_NE(vue.messages[0].find("aucun tarif n'a été modifié"), std::string::npos)
      << vue.messages[0];
  EXPECT_EQ(tables->relectures, 0);
  AttendreTiersSansIdentifiants();
}

TEST_P(ServeurHostileTest, ProgrammeHostileNEstNiGardeNiLance)
{
  Decrire("1.2.0", dateLocale);
  serveur.hostile("oblitrix.exe");

  const FinMiseAJour fin = Executer();

  // The 100 MB program file is within its limit: only a wrong answer is refused.
  if (GetParam() == Travers::CentMegaOctetsAnnonces ||
      GetParam() == Travers::CentMegaOctetsNonAnnonces) {
    EXPECT_EQ(fin, FinMiseAJour::ProgrammeRemplace);
    EXPECT_EQ(processus.demarrages.size(), 1u);
    return;
  }
  EXPECT_EQ(fin, FinMiseAJour::ProgrammeNonInstalle);
  EXPECT_TRUE(processus.demarrages.empty());
  EXPECT_EQ(processus.terminaisons, 0);
  EXPECT_FALSE(fs::exists(donnees / "oblitrix2"));
  EXPECT_EQ(lireFichier(donnees / "oblitrix"), "ancien programme");
  EXPECT_EQ(vue.messages, std::vector<std::string>{std::string(MessageNonTelechargee)});
  AttendreTiersSansIdentifiants();
}

INSTANTIATE_TEST_SUITE_P(Travers, ServeurHostileTest,
                         ::testing::Values(Travers::CentMegaOctetsAnnonces,
                                           Travers::CentMegaOctetsNonAnnonces,
                                           Travers::EntetesPuisSilence,
                                           Travers::BoucleDeRedirections,
                                           Travers::RedirectionAilleurs,
                                           Travers::LongueurMensongere, Travers::GoutteAGoutte),
                         NomDuTravers);

// A program file beyond its own limit is refused like any other wrong answer.
TEST(TransfertQtLimites, ProgrammeAuDelaDeCentMegaOctetsRefuse)
{
  Application();
  ServeurBrut serveur([](int prise, const RequeteRecue&, const std::atomic<bool>& arret) {
    EnvoyerVolumineux(prise, (std::size_t{100} << 20) + 1, true, arret);
  });
  TransfertQt transfert{std::chrono::seconds(5)};
  EXPECT_EQ(transfert.Telecharger(serveur.dossier() + "oblitrix.exe", {}).issue,
            IssueTransfert::ReponseIncorrecte);
  EXPECT_EQ(TransfertQt::TailleMaximale(serveur.dossier() + "oblitrix.exe"),
            TransfertQt::TailleMaximaleProgramme);
  EXPECT_EQ(TransfertQt::TailleMaximale(serveur.dossier() + "oblitrix.exe.sig"),
            TransfertQt::TailleMaximaleFichier);
  EXPECT_EQ(TransfertQt::TailleMaximale(serveur.dossier() + "leco.txt"),
            TransfertQt::TailleMaximaleFichier);
}

// An answer of exactly the limit is still a file.
TEST(TransfertQtLimites, DescriptionALaLimiteAcceptee)
{
  Application();
  ServeurBrut serveur([](int prise, const RequeteRecue&, const std::atomic<bool>& arret) {
    EnvoyerVolumineux(prise, TransfertQt::TailleMaximaleFichier, false, arret);
  });
  TransfertQt transfert{std::chrono::seconds(5)};
  const ReponseTransfert reponse = transfert.Telecharger(serveur.dossier() + "timbres.maj", {});
  EXPECT_EQ(reponse.issue, IssueTransfert::Reponse);
  EXPECT_EQ(reponse.corps.size(), TransfertQt::TailleMaximaleFichier);
}

#ifdef OBLITRIX_AVEC_CLI
// The command line, as a user runs it against the same servers: it says what went wrong, and
// exits with a failure. (A stalled server takes the full time-out of the real program twice:
// the run through the core above covers it.)
class CommandeFaceAuServeurHostile : public ::testing::TestWithParam<Travers>
{
};

TEST_P(CommandeFaceAuServeurHostile, DescriptionHostileSignaleeEtRienRemplace)
{
  Application();
  ServeurTiers tiers;
  ServeurHostile serveur(GetParam(), tiers);
  serveur.hostile("timbres.maj");
  DossierTemporaire donnees;
  DossierTemporaire configuration;
  donnees.copierDonneesLivrees();
  const std::string lecoAvant = lireFichier(donnees / "leco.txt");

  const test::ExecutionCli execution = test::executerCli(
      test::LancementCli{{"--donnees", donnees.chemin().string(), "mise-a-jour", "--adresse",
                          serveur.dossier(), "--utilisateur", Utilisateur, "--mot-de-passe-stdin"},
                         std::string(MotDePasse) + "\n",
                         configuration.chemin(),
                         false});

  EXPECT_EQ(execution.statut, 5);
  const std::string& erreurs = execution.erreurs;
  EXPECT_NE(erreurs.find("« timbres.maj » est incorrecte"), std::string::npos) << erreurs;
  EXPECT_EQ(lireFichier(donnees / "leco.txt"), lecoAvant);
  for (const RequeteRecue& requete : tiers.serveur().requetes())
    EXPECT_FALSE(requete.identifiantsPresents);
}

INSTANTIATE_TEST_SUITE_P(Travers, CommandeFaceAuServeurHostile,
                         ::testing::Values(Travers::CentMegaOctetsAnnonces,
                                           Travers::CentMegaOctetsNonAnnonces,
                                           Travers::BoucleDeRedirections,
                                           Travers::RedirectionAilleurs,
                                           Travers::LongueurMensongere),
                         NomDuTravers);
#endif

} // namespace
} // namespace oblitrix
