// SPDX-License-Identifier: GPL-3.0-or-later
#include "stock/DossierOuvert.h"
#include "support/DossierTemporaire.h"
#include "support/ExecutionCli.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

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

} // namespace
} // namespace oblitrix
