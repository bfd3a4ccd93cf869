// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/JeuDeFichiers.h"
#include "stock/FichierStock.h"
#include "stock/StockTimbres.h"
#include "support/DossierTemporaire.h"
#include "tariffs/Destinations.h"
#include "tariffs/Tarifs.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <signal.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// The stock and the tariffs saved while the disk is full, into places that cannot be written,
// and by a process killed in the middle: every file on disk is afterwards the old one or the
// new one, whole, and a failed save says so.
namespace oblitrix {
namespace {

namespace fs = std::filesystem;
using test::dossierDonneesLivrees;
using test::DossierTemporaire;
using test::lireFichier;

StockTimbres StockDe(int lignes, const std::string& quantite)
{
  StockTimbres stock;
  for (int r = 1; r <= lignes; ++r) {
    stock.definirCellule(r, StockTimbres::ColonneEuros, std::to_string(r) + ",00");
    stock.definirCellule(r, StockTimbres::ColonneQuantite, quantite);
  }
  return stock;
}

struct DonneesTarifs
{
  Tarifs tarifs;
  Destinations destinations;
};

DonneesTarifs TarifsLivres(const std::string& date)
{
  DonneesTarifs d;
  EXPECT_TRUE(d.destinations.LireLesDestinations(dossierDonneesLivrees()));
  EXPECT_TRUE(d.tarifs.Lirelestarifs(dossierDonneesLivrees()));
  d.tarifs.Datetarif = date;
  return d;
}

const std::vector<std::string> FichiersTarifs = {"lrapide.txt", "leco.txt",   "crapide.txt",
                                                 "ceco.txt",    "lverte.txt", "Destinations.txt"};

// Runs the work in a child process and gives its exit status (-1 when a signal ended it).
int DansUnEnfant(const std::function<int()>& travail)
{
  const pid_t enfant = ::fork();
  if (enfant == 0) {
    ::_exit(travail());
  }
  int etat = 0;
  ::waitpid(enfant, &etat, 0);
  return WIFEXITED(etat) ? WEXITSTATUS(etat) : -1;
}

// What the child reports about a save: 0 refused with a message, 1 claimed success.
int Compte(const Statut& statut)
{
  if (statut) {
    return 1;
  }
  return statut.erreur().message.empty() ? 2 : 0;
}

// A full disk, made by a limit on the size of any file the process writes.
int AvecDisquePlein(std::size_t octetsPermis, const std::function<Statut()>& sauver)
{
  return DansUnEnfant([&] {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limite{octetsPermis, octetsPermis};
    if (::setrlimit(RLIMIT_FSIZE, &limite) != 0) {
      return 3;
    }
    return Compte(sauver());
  });
}

// No temporary file is left behind by a save that failed cleanly.
std::vector<std::string> Contenu(const fs::path& dossier)
{
  std::vector<std::string> noms;
  for (const auto& entree : fs::directory_iterator(dossier)) {
    noms.push_back(entree.path().filename().string());
  }
  std::sort(noms.begin(), noms.end());
  return noms;
}

class DisquePlein : public ::testing::TestWithParam<std::size_t>
{
};

TEST_P(DisquePlein, StockAncienGardeEntierEtEchecSignale)
{
  DossierTemporaire dossier;
  const fs::path chemin = dossier / NomFichierStock;
  ASSERT_TRUE(SauverLeStock(StockDe(3, "1"), chemin));
  const std::string ancien = lireFichier(chemin);
  const StockTimbres nouveau = StockDe(99, "1234567");

  EXPECT_EQ(AvecDisquePlein(GetParam(), [&] { return SauverLeStock(nouveau, chemin); }), 0);

  EXPECT_EQ(lireFichier(chemin), ancien);
  EXPECT_EQ(Contenu(dossier.chemin()), std::vector<std::string>{NomFichierStock});
}

TEST_P(DisquePlein, TarifsAnciensGardesEntiersEtEchecSignale)
{
  DossierTemporaire dossier;
  const DonneesTarifs anciens = TarifsLivres("Tarifs anciens");
  ASSERT_TRUE(
      anciens.tarifs.SauverLesTarifs(dossier.chemin(), anciens.destinations.GrilleDestinations));
  std::map<std::string, std::string> avant;
  for (const std::string& nom : FichiersTarifs) {
    avant[nom] = lireFichier(dossier / nom);
  }
  DonneesTarifs nouveaux = TarifsLivres("Tarifs nouveaux");
  nouveaux.tarifs.GrilleLettreR.fixerCellule(1, 1, "9,99");

  EXPECT_EQ(AvecDisquePlein(GetParam(),
                            [&] {
                              return nouveaux.tarifs.SauverLesTarifs(
                                  dossier.chemin(), nouveaux.destinations.GrilleDestinations);
                            }),
            0);

  // The files written before the failing one are new and whole, the others untouched.
  for (const std::string& nom : FichiersTarifs) {
    const std::string contenu = lireFichier(dossier / nom);
    if (contenu != avant[nom]) {
      EXPECT_LE(contenu.size(), GetParam()) << nom;
      EXPECT_TRUE(contenu.starts_with("Tarifs nouveaux\r\n")) << nom;
      EXPECT_TRUE(contenu.ends_with("\r\n")) << nom;
    }
  }
  EXPECT_EQ(Contenu(dossier.chemin()).size(), FichiersTarifs.size());
}

// Nothing may be written at all; a few bytes; most of the file.
INSTANTIATE_TEST_SUITE_P(Limites, DisquePlein, ::testing::Values(0, 10, 700));

// Places where no file can be written, even by root.
struct LieuImpossible
{
  const char* nom;
  std::function<fs::path(const DossierTemporaire&)> preparer; // gives the file's path
};

const LieuImpossible LieuxImpossibles[] = {
    {"DossierSystemeEnLectureSeule",
     [](const DossierTemporaire&) { return fs::path("/proc/self/timbres.txt"); }},
    {"DossierAbsent", [](const DossierTemporaire& d) { return d / "absent" / "timbres.txt"; }},
    {"FichierQuiEstUnDossier",
     [](const DossierTemporaire& d) {
       fs::create_directories(d / "timbres.txt" / "contenu");
       return d / "timbres.txt";
     }},
    {"DossierQuiEstUnFichier",
     [](const DossierTemporaire& d) {
       d.ecrire("donnees", "pas un dossier");
       return d / "donnees" / "timbres.txt";
     }},
};

TEST(LieuxImpossibles, StockRefuseAvecMessageSansRienToucher)
{
  for (const LieuImpossible& lieu : LieuxImpossibles) {
    SCOPED_TRACE(lieu.nom);
    DossierTemporaire dossier;
    const fs::path chemin = lieu.preparer(dossier);
    const std::vector<std::string> avant = Contenu(dossier.chemin());

    const Statut statut = SauverLeStock(StockDe(2, "5"), chemin);

    ASSERT_FALSE(statut);
    EXPECT_NE(statut.erreur().message.find("timbres.txt"), std::string::npos)
        << statut.erreur().message;
    EXPECT_EQ(Contenu(dossier.chemin()), avant);
  }
  EXPECT_TRUE(fs::is_directory("/proc/self"));
}

TEST(LieuxImpossibles, TarifsRefusesAvecMessage)
{
  DossierTemporaire dossier;
  const DonneesTarifs d = TarifsLivres("Tarifs");
  fs::create_directories(dossier / "crapide.txt" / "contenu");
  for (const fs::path& lieu : {fs::path("/proc/self"), dossier.chemin()}) {
    const Statut statut = d.tarifs.SauverLesTarifs(lieu, d.destinations.GrilleDestinations);
    ASSERT_FALSE(statut) << lieu;
    EXPECT_FALSE(statut.erreur().message.empty());
  }
  // The six are one set: none is written when one cannot be; the folder is still a folder.
  EXPECT_TRUE(fs::is_directory(dossier / "crapide.txt" / "contenu"));
  EXPECT_FALSE(fs::exists(dossier / "lrapide.txt"));
  EXPECT_EQ(Contenu(dossier.chemin()), std::vector<std::string>{"crapide.txt"});
}

// A child saves in a loop, two versions in turn, and is killed at a moment chosen at random
// (from a fixed seed, so that a failure can be replayed). Every file is then one version, whole.
void TuerPendantLesSauvegardes(const std::function<void(int tour)>& sauver,
                               const std::function<void()>& verifier, int essais = 25,
                               int microsecondesMax = 20000)
{
  std::mt19937 hasard(20260101);
  std::uniform_int_distribution<int> microsecondes(0, microsecondesMax);
  for (int essai = 0; essai < essais; ++essai) {
    const pid_t enfant = ::fork();
    ASSERT_GE(enfant, 0);
    if (enfant == 0) {
      for (int tour = 0;; ++tour) {
        sauver(tour);
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(microsecondes(hasard)));
    ::kill(enfant, SIGKILL);
    int etat = 0;
    ::waitpid(enfant, &etat, 0);
    ASSERT_TRUE(WIFSIGNALED(etat));
    verifier();
    if (::testing::Test::HasFailure()) {
      return;
    }
  }
}

TEST(ProcessusTue, StockToujoursAncienOuNouveauEntier)
{
  DossierTemporaire dossier;
  const fs::path chemin = dossier / NomFichierStock;
  const StockTimbres versions[] = {StockDe(40, "7"), StockDe(99, "12")};
  std::string attendus[2];
  for (int v = 0; v < 2; ++v) {
    ASSERT_TRUE(SauverLeStock(versions[v], chemin));
    attendus[v] = lireFichier(chemin);
  }

  TuerPendantLesSauvegardes([&](int tour) { (void)SauverLeStock(versions[tour % 2], chemin); },
                            [&] {
                              const std::string contenu = lireFichier(chemin);
                              EXPECT_TRUE(contenu == attendus[0] || contenu == attendus[1])
                                  << contenu.size() << " octets";
                            });
}

TEST(ProcessusTue, TarifsToujoursAnciensOuNouveauxEntiers)
{
  DossierTemporaire dossier;
  DonneesTarifs versions[] = {TarifsLivres("Tarifs A"), TarifsLivres("Tarifs B")};
  versions[1].destinations.GrilleDestinations.fixerCellule(1, 0, "Guadeloupe (B)");
  std::map<std::string, std::string> attendus[2];
  for (int v = 0; v < 2; ++v) {
    ASSERT_TRUE(versions[v].tarifs.SauverLesTarifs(dossier.chemin(),
                                                   versions[v].destinations.GrilleDestinations));
    for (const std::string& nom : FichiersTarifs) {
      attendus[v][nom] = lireFichier(dossier / nom);
    }
  }

  TuerPendantLesSauvegardes(
      [&](int tour) {
        const DonneesTarifs& d = versions[tour % 2];
        (void)d.tarifs.SauverLesTarifs(dossier.chemin(), d.destinations.GrilleDestinations);
      },
      [&] {
        for (const std::string& nom : FichiersTarifs) {
          const std::string contenu = lireFichier(dossier / nom);
          EXPECT_TRUE(contenu == attendus[0][nom] || contenu == attendus[1][nom]) << nom;
        }
      });
}

// The six files form one set: after a kill at any moment and the next start's repair, they
// are all of one version, and nothing of the save is left in the folder.
TEST(ProcessusTue, TarifsToujoursUnJeuEntierApresLaReprise)
{
  DossierTemporaire dossier;
  DonneesTarifs versions[] = {TarifsLivres("Tarifs A"), TarifsLivres("Tarifs B")};
  versions[1].destinations.GrilleDestinations.fixerCellule(1, 0, "Guadeloupe (B)");
  versions[1].tarifs.GrilleColisE.fixerCellule(1, 1, "99,99");
  std::map<std::string, std::string> attendus[2];
  for (int v = 0; v < 2; ++v) {
    ASSERT_TRUE(versions[v].tarifs.SauverLesTarifs(dossier.chemin(),
                                                   versions[v].destinations.GrilleDestinations));
    for (const std::string& nom : FichiersTarifs) {
      attendus[v][nom] = lireFichier(dossier / nom);
    }
  }
  std::vector<std::string> seulsLesSix = FichiersTarifs;
  std::sort(seulsLesSix.begin(), seulsLesSix.end());
  int versionsVues[2] = {0, 0};
  // Each child first writes the version the folder does not hold, so that its kill may fall on
  // either side of that set's decision (the child's copy of this variable is its own).
  int premiere = 0;

  TuerPendantLesSauvegardes(
      [&](int tour) {
        if (tour == 0) {
          premiere = lireFichier(dossier / "ceco.txt") == attendus[0]["ceco.txt"] ? 1 : 0;
        }
        const DonneesTarifs& d = versions[(premiere + tour) % 2];
        (void)d.tarifs.SauverLesTarifs(dossier.chemin(), d.destinations.GrilleDestinations);
      },
      [&] {
        ASSERT_TRUE(ReprendreJeuInterrompu(dossier.chemin()));
        int version = -1;
        for (int v = 0; v < 2 && version < 0; ++v) {
          if (std::all_of(FichiersTarifs.begin(), FichiersTarifs.end(),
                          [&](const std::string& nom) {
                            return lireFichier(dossier / nom) == attendus[v][nom];
                          })) {
            version = v;
          }
        }
        EXPECT_GE(version, 0) << "les six fichiers ne forment pas un jeu";
        if (version >= 0) {
          ++versionsVues[version];
        }
        EXPECT_EQ(Contenu(dossier.chemin()), seulsLesSix);
      },
      60, 60000);
  // Kills fell on both sides of the sets' decisions.
  EXPECT_GT(versionsVues[0], 0);
  EXPECT_GT(versionsVues[1], 0);
}

} // namespace
} // namespace oblitrix
