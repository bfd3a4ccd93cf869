// SPDX-License-Identifier: GPL-3.0-or-later
#include "stock/DossierOuvert.h"
#include "support/DossierTemporaire.h"
#include "support/ExecutionCli.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

// One data folder used by several programs at once: the command line against the window
// (a process holding the folder as the window does) and against itself.
namespace oblitrix {
namespace {

namespace fs = std::filesystem;
using test::DossierTemporaire;
using test::ExecutionCli;
using test::lireFichier;

class DossierPartageTest : public ::testing::Test
{
protected:
  DossierPartageTest()
  {
    const std::string date = "Tarifs d'essai\r\n";
    dossier.ecrire("lrapide.txt", date + "Poids\tFrance\tZone A\tZone B\tOM1\tOM2\tSuivie\r\n"
                                         "20\t1,40\t2\t2\t2\t2\t2\r\n");
    for (const char* nom : {"leco.txt", "lverte.txt", "crapide.txt", "ceco.txt"}) {
      dossier.ecrire(nom, date + "Poids\tFrance\r\n20\t1,00\r\n");
    }
    dossier.ecrire("Destinations.txt", "Allemagne\tA\tA\tA\tA\r\n");
    dossier.ecrire("timbres.txt", "1.40\r\n\r\n1000\r\n\r\n");
  }

  ExecutionCli executer(std::vector<std::string> arguments)
  {
    arguments.insert(arguments.begin(), {"--donnees", dossier.chemin().string()});
    return test::executerCli(arguments);
  }

  ExecutionCli diminuer() { return executer({"solutions", "--poids", "20", "--diminuer"}); }

  std::string quantite() const
  {
    const std::string contenu = lireFichier(dossier / "timbres.txt");
    const std::size_t debut = contenu.find("\r\n\r\n") + 4;
    return contenu.substr(debut, contenu.find("\r\n", debut) - debut);
  }

  DossierTemporaire dossier;
};

// Two decrements at a time, a hundred times: each one reads the stock the other wrote.
TEST_F(DossierPartageTest, DeuxCommandesQuiDiminuentNePerdentRien)
{
  for (int paire = 0; paire < 100; ++paire) {
    ExecutionCli premiere;
    ExecutionCli seconde;
    std::thread autre([&] { premiere = diminuer(); });
    seconde = diminuer();
    autre.join();
    ASSERT_EQ(premiere.statut, 0) << premiere.erreurs;
    ASSERT_EQ(seconde.statut, 0) << seconde.erreurs;
  }
  EXPECT_EQ(quantite(), "800");
}

// A child process that holds the folder as the window does, until the test ends.
class FenetreOuverte
{
public:
  explicit FenetreOuverte(const fs::path& dossier)
  {
    int tube[2];
    EXPECT_EQ(::pipe(tube), 0);
    pid_ = ::fork();
    if (pid_ == 0) {
      DossierOuvert fenetre(dossier);
      const char octet =
          fenetre.Verrouiller(TitulaireVerrou::Fenetre, std::chrono::milliseconds(0)) ? 'o' : 'n';
      (void)::write(tube[1], &octet, 1);
      ::pause();
      ::_exit(0);
    }
    char octet = 0;
    EXPECT_EQ(::read(tube[0], &octet, 1), 1);
    EXPECT_EQ(octet, 'o');
    ::close(tube[0]);
    ::close(tube[1]);
  }
  ~FenetreOuverte()
  {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }

private:
  pid_t pid_ = -1;
};

TEST_F(DossierPartageTest, FenetreOuverteLesCommandesQuiEcriventSArretent)
{
  const std::string avant = lireFichier(dossier / "timbres.txt");
  const std::string tarifs = lireFichier(dossier / "lrapide.txt");
  const auto csv =
      dossier.ecrire("stock.csv", "euros;francs;quantite;valeur_permanente\r\n1,00;;3;\r\n");
  {
    FenetreOuverte fenetre(dossier.chemin());
    const struct
    {
      const char* nom;
      std::vector<std::string> arguments;
    } commandes[] = {
        {"diminuer", {"solutions", "--poids", "20", "--diminuer"}},
        {"mise-a-jour",
         {"mise-a-jour", "--adresse", "http://127.0.0.1:9/timbres/", "--utilisateur", "u"}},
        {"importer", {"importer", csv.string(), "--oui"}},
    };
    for (const auto& commande : commandes) {
      SCOPED_TRACE(commande.nom);
      const auto debut = std::chrono::steady_clock::now();
      const ExecutionCli refus = executer(commande.arguments);
      EXPECT_LT(std::chrono::steady_clock::now() - debut, std::chrono::seconds(5));
      EXPECT_EQ(refus.statut, 1);
      EXPECT_NE(refus.erreurs.find("utilisé par la fenêtre d'Oblitrix"), std::string::npos)
          << refus.erreurs;
    }
    EXPECT_EQ(lireFichier(dossier / "timbres.txt"), avant);
    EXPECT_EQ(lireFichier(dossier / "lrapide.txt"), tarifs);

    // Reading needs no lock.
    const ExecutionCli stock = executer({"stock"});
    EXPECT_EQ(stock.statut, 0) << stock.erreurs;
    EXPECT_NE(stock.sortie.find("1000"), std::string::npos);
    EXPECT_EQ(executer({"solutions", "--poids", "20"}).statut, 0);
  }
  // The window closed: the folder is free again.
  const ExecutionCli apres = diminuer();
  EXPECT_EQ(apres.statut, 0) << apres.erreurs;
  EXPECT_EQ(quantite(), "999");
}

// Files that are no data file are refused at once, in bounded memory, with a message.
TEST_F(DossierPartageTest, FichiersQuiNeSontPasDesDonneesRefusesAvecMessage)
{
  ASSERT_EQ(::mkfifo((dossier / "fifo").c_str(), 0600), 0);
  dossier.ecrire("enorme.txt", "1.40\r\n");
  fs::resize_file(dossier / "enorme.txt", 64u * 1024 * 1024);
  const struct
  {
    const char* fichier;
    const char* message;
  } cas[] = {
      {"/dev/zero", "n'est pas un fichier ordinaire"},
      {"/dev/urandom", "n'est pas un fichier ordinaire"},
      {"fifo", "n'est pas un fichier ordinaire"},
      {"enorme.txt", "trop volumineux"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.fichier);
    const fs::path chemin =
        fs::path(c.fichier).is_absolute() ? fs::path(c.fichier) : dossier / c.fichier;
    const auto debut = std::chrono::steady_clock::now();
    const ExecutionCli refus = executer({"stock", "--stock", chemin.string()});
    EXPECT_LT(std::chrono::steady_clock::now() - debut, std::chrono::seconds(5));
    EXPECT_EQ(refus.statut, 1);
    EXPECT_NE(refus.erreurs.find(c.message), std::string::npos) << refus.erreurs;
  }
  // A tariff file as large is refused the same way.
  fs::rename(dossier / "enorme.txt", dossier / "Destinations.txt");
  const ExecutionCli refus = executer({"tarif", "--poids", "20"});
  EXPECT_EQ(refus.statut, 1);
  EXPECT_NE(refus.erreurs.find("trop volumineux"), std::string::npos) << refus.erreurs;
}

// One stock file shared by two data folders: each command takes the lock of the folder holding
// the stock, whatever folder it reads its tariffs from, so no decrement is lost.
TEST_F(DossierPartageTest, StockPartageParDeuxDossiersNePerdAucuneDiminution)
{
  DossierTemporaire autre;
  DossierTemporaire partage;
  for (const auto& entree : fs::directory_iterator(dossier.chemin())) {
    if (entree.path().filename() != "timbres.txt") {
      fs::copy_file(entree.path(), autre / entree.path().filename().string());
    }
  }
  fs::rename(dossier / "timbres.txt", partage / "timbres.txt");
  const std::string stock = (partage / "timbres.txt").string();
  const auto diminuerDepuis = [&](const DossierTemporaire& donnees) {
    return test::executerCli({"--donnees", donnees.chemin().string(), "solutions", "--poids", "20",
                              "--diminuer", "--stock", stock});
  };
  for (int paire = 0; paire < 50; ++paire) {
    ExecutionCli premiere;
    ExecutionCli seconde;
    std::thread fil([&] { premiere = diminuerDepuis(dossier); });
    seconde = diminuerDepuis(autre);
    fil.join();
    ASSERT_EQ(premiere.statut, 0) << premiere.erreurs;
    ASSERT_EQ(seconde.statut, 0) << seconde.erreurs;
  }
  EXPECT_NE(lireFichier(partage / "timbres.txt").find("\r\n900\r\n"), std::string::npos);
  // One journal beside the stock, telling each of the hundred decrements in turn.
  const ExecutionCli journal = test::executerCli(
      {"--donnees", autre.chemin().string(), "journal", "--json", "--stock", stock});
  ASSERT_EQ(journal.statut, 0) << journal.erreurs;
  const nlohmann::json lus = nlohmann::json::parse(journal.sortie);
  ASSERT_EQ(lus.size(), 100u);
  long long quantite = 1000;
  for (const nlohmann::json& e : lus) {
    EXPECT_EQ(e["lignes"][0]["avant"], quantite);
    quantite = e["lignes"][0]["apres"];
  }
  EXPECT_EQ(quantite, 900);
  EXPECT_FALSE(fs::exists(dossier / "journal.csv"));
  EXPECT_FALSE(fs::exists(autre / "journal.csv"));
}

// The folder whose lock counts is the stock's: a window open on it stops a command from any
// data folder, a window open elsewhere stops nothing.
TEST_F(DossierPartageTest, LeVerrouPrisEstCeluiDuDossierDuStock)
{
  DossierTemporaire autre;
  for (const auto& entree : fs::directory_iterator(dossier.chemin())) {
    fs::copy_file(entree.path(), autre / entree.path().filename().string());
  }
  const std::string stock = (dossier / "timbres.txt").string();
  const auto diminuerDepuis = [&](const DossierTemporaire& donnees) {
    return test::executerCli({"--donnees", donnees.chemin().string(), "solutions", "--poids", "20",
                              "--diminuer", "--stock", stock});
  };
  {
    FenetreOuverte fenetre(dossier.chemin());
    const ExecutionCli refus = diminuerDepuis(autre);
    EXPECT_EQ(refus.statut, 1);
    EXPECT_NE(refus.erreurs.find("utilisé par la fenêtre d'Oblitrix"), std::string::npos)
        << refus.erreurs;
    EXPECT_EQ(quantite(), "1000");
  }
  FenetreOuverte fenetre(autre.chemin());
  const ExecutionCli accepte = diminuerDepuis(autre);
  EXPECT_EQ(accepte.statut, 0) << accepte.erreurs;
  EXPECT_EQ(quantite(), "999");
}

// A stock shared through a link stays shared: the decrement changes the file the link names,
// the link stays a link, and the journal is beside that file.
TEST_F(DossierPartageTest, StockParUnLienResteUnLien)
{
  DossierTemporaire partage;
  fs::rename(dossier / "timbres.txt", partage / "timbres.txt");
  fs::create_symlink(partage / "timbres.txt", dossier / "timbres.txt");

  const ExecutionCli diminution = diminuer();

  ASSERT_EQ(diminution.statut, 0) << diminution.erreurs;
  EXPECT_TRUE(fs::is_symlink(dossier / "timbres.txt"));
  EXPECT_EQ(quantite(), "999");
  EXPECT_TRUE(fs::exists(partage / "journal.csv"));
  EXPECT_FALSE(fs::exists(dossier / "journal.csv"));
}

// What a killed program left is removed by the next start, a reading one too; a start with
// nothing to settle only reads, and leaves no lock file behind.
TEST_F(DossierPartageTest, ChaqueDemarrageRetireCeQuUnePanneALaisse)
{
  const ExecutionCli propre = executer({"stock"});
  ASSERT_EQ(propre.statut, 0) << propre.erreurs;
  EXPECT_FALSE(fs::exists(dossier / ".oblitrix-dossier.verrou"));

  const std::string stock = lireFichier(dossier / "timbres.txt");
  dossier.ecrire("timbres.txt.oblitrix-Ab12Cd", "1.40\r\n\r\n99");
  dossier.ecrire("lrapide.txt.jeu-nouveau", "Tarifs à moitié");
  dossier.ecrire("journal.csv.oblitrix-x1Y2z3", "numero");
  fs::create_directory(dossier / ".oblitrix-maj-a1B2c3");
  dossier.ecrire(".oblitrix-maj-a1B2c3/lrapide.txt", "Tarifs");
  // Records waiting for a stock that was never replaced: nothing happened.
  dossier.ecrire("journal.csv.en-cours",
                 "oblitrix journal en cours 1\navant absent\napres 12 0123456789abcdef\n"
                 "1,2026-06-15T10:00:00,diminution,,Lettre,France,Rapide,20,1.40,1,1,1.40,,,1000,"
                 "999,fin\nfin\n");
  dossier.ecrire("timbres.txt.sauvegarde", "à garder");

  const ExecutionCli lecture = executer({"stock"});

  ASSERT_EQ(lecture.statut, 0) << lecture.erreurs;
  std::vector<std::string> noms;
  for (const auto& entree : fs::directory_iterator(dossier.chemin())) {
    noms.push_back(entree.path().filename().string());
  }
  std::sort(noms.begin(), noms.end());
  EXPECT_EQ(noms,
            (std::vector<std::string>{".oblitrix-dossier.verrou", "Destinations.txt", "ceco.txt",
                                      "crapide.txt", "leco.txt", "lrapide.txt", "lverte.txt",
                                      "timbres.txt", "timbres.txt.sauvegarde"}));
  EXPECT_EQ(lireFichier(dossier / "timbres.txt"), stock);
}

// System errors are told in French words.
TEST_F(DossierPartageTest, ErreurSystemeDiteEnFrancais)
{
  dossier.ecrire("fichier", "");
  const ExecutionCli refus = executer({"solutions", "--poids", "20", "--diminuer", "--stock",
                                       (dossier / "fichier" / "timbres.txt").string()});
  EXPECT_EQ(refus.statut, 1);
  EXPECT_NE(refus.erreurs.find("un élément du chemin n'est pas un dossier"), std::string::npos)
      << refus.erreurs;
}

// Runs oblitrix-cli as the Unix user nobody, from a copy that user may run.
class AutreUtilisateur
{
public:
  AutreUtilisateur()
  {
    if (::geteuid() != 0 || !fs::exists("/usr/sbin/runuser")) {
      raison_ = "il faut être root et avoir runuser pour agir au nom d'un autre utilisateur";
      return;
    }
    fs::permissions(programme_.chemin(), fs::perms::all);
    fs::copy_file(OBLITRIX_CLI, programme_ / "oblitrix-cli");
    if (executer({"--version"}).statut != 0) {
      raison_ = "runuser -u nobody ne peut pas lancer oblitrix-cli ici";
    }
  }

  const std::string& raison() const { return raison_; }

  ExecutionCli executer(const std::vector<std::string>& arguments) const
  {
    std::vector<std::string> textes{"/usr/sbin/runuser",
                                    "-u",
                                    "nobody",
                                    "--",
                                    (programme_ / "oblitrix-cli").string(),
                                    "--aujourdhui",
                                    test::JourDesEssais};
    textes.insert(textes.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& t : textes) {
      argv.push_back(t.data());
    }
    argv.push_back(nullptr);
    const fs::path sortie = programme_ / "sortie";
    const fs::path erreurs = programme_ / "erreurs";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, sortie.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0666);
    posix_spawn_file_actions_addopen(&actions, 2, erreurs.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0666);
    ExecutionCli execution;
    pid_t pid = 0;
    if (::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
      int etat = 0;
      ::waitpid(pid, &etat, 0);
      execution.statut = WIFEXITED(etat) ? WEXITSTATUS(etat) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    execution.sortie = lireFichier(sortie);
    execution.erreurs = lireFichier(erreurs);
    return execution;
  }

private:
  DossierTemporaire programme_;
  std::string raison_;
};

// Two Unix users on one folder open to both: a lock file the second may not open is a refusal
// naming it and its cause, never a lock skipped; one he may only read still locks, so the window
// of the first stops him.
TEST_F(DossierPartageTest, DeuxUtilisateursSurUnDossierNeSEcrasentPas)
{
  AutreUtilisateur nobody;
  if (!nobody.raison().empty()) {
    GTEST_SKIP() << nobody.raison();
  }
  fs::permissions(dossier.chemin(), fs::perms::all);
  fs::permissions(dossier / "timbres.txt", fs::perms::all & ~fs::perms::owner_exec &
                                               ~fs::perms::group_exec & ~fs::perms::others_exec);
  const fs::path verrou = dossier / ".oblitrix-dossier.verrou";
  const std::vector<std::string> diminution{
      "--donnees", dossier.chemin().string(), "solutions", "--poids", "20", "--diminuer"};

  dossier.ecrire(".oblitrix-dossier.verrou", "");
  fs::permissions(verrou, fs::perms::owner_read | fs::perms::owner_write);
  const ExecutionCli refus = nobody.executer(diminution);
  EXPECT_EQ(refus.statut, 1) << refus.sortie;
  EXPECT_NE(refus.erreurs.find(verrou.string()), std::string::npos) << refus.erreurs;
  EXPECT_NE(refus.erreurs.find("permission refusée"), std::string::npos) << refus.erreurs;
  EXPECT_EQ(quantite(), "1000");

  fs::permissions(verrou, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
  {
    FenetreOuverte fenetre(dossier.chemin());
    const ExecutionCli occupe = nobody.executer(diminution);
    EXPECT_EQ(occupe.statut, 1);
    EXPECT_NE(occupe.erreurs.find("utilisé par"), std::string::npos) << occupe.erreurs;
    EXPECT_EQ(quantite(), "1000");
  }
  const ExecutionCli libre = nobody.executer(diminution);
  EXPECT_EQ(libre.statut, 0) << libre.erreurs;
  EXPECT_EQ(quantite(), "999");
}

} // namespace
} // namespace oblitrix
