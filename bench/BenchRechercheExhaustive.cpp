// SPDX-License-Identifier: GPL-3.0-or-later
// The exact search on random drawers: stocks of 5, 20, 50 and 99 rows, quantities 1 to 5 or 1 to
// 200, parcels of 50, 100 and 200 €, at most 6 to 20 stamps (one new stock for each). For each
// case of that table:
// - cli: one `oblitrix-cli solutions --exhaustive` process beside the same command without the
//   exact search (the greedy passes, a few microseconds), each the fastest of three cold runs;
//   the difference is what the exact search costs a user, in wall time and in processor time
//   (user and system, which the load of a shared machine hardly moves). Target: worst at most 10
//   ms, median under 5 ms, no fallback to the greedy list.
// - coeur: the search alone, a new one each time, in this process (processor time).
// - reference: the first version of the search, on the same stocks (its memory grows with the
//   price: the figures to beat).
// - Mio: the most memory the search held (target: at most 16 MiB), and the process's peak
//   beside the baseline's.
// Then a keystroke in the weight field with the exact search on, a 99-row stock, about 200 €,
// each key a price the search has not met for that drawer, beside the same keystroke without the
// search (target: worst case under a frame, 16.7 ms), in processor and in wall time.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <vector>

#include "base/Nombres.h"
#include "solver/RechercheExhaustive.h"
#include "solver/RechercheExhaustiveReference.h"
#include "solver/Solveur.h"
#include "solver/StockAuHasard.h"
#include "stock/FichierStock.h"
#include "stock/StockTimbres.h"
#include "tariffs/Affranchissement.h"
#include "tariffs/CodesPermanents.h"
#include "tariffs/Destinations.h"
#include "tariffs/Tarifs.h"

extern char** environ;

namespace {

using namespace oblitrix;
namespace fs = std::filesystem;
using Horloge = std::chrono::steady_clock;

// The shipped data, with a parcel grid of its own: 50 € up to 1 kg, 100 € up to 2 kg, 200 € up
// to 5 kg in France.
struct Dossier
{
  Dossier()
  {
    racine = fs::temp_directory_path() / ("oblitrix-bench-exacte-" + std::to_string(::getpid()));
    fs::create_directories(racine);
    for (const auto& entree : fs::directory_iterator(OBLITRIX_DONNEES_SOURCE)) {
      if (entree.path().extension() == ".txt") {
        fs::copy_file(entree.path(), racine / entree.path().filename(),
                      fs::copy_options::overwrite_existing);
      }
    }
    std::ofstream(racine / "crapide.txt", std::ios::binary)
        << "Tarifs du banc\r\nPoids (g)\tFrance\r\n1000\t50,00\r\n2000\t100,00\r\n5000\t200,00\r\n";
    lu = static_cast<bool>(tarifs.Lirelestarifs(racine));
    Avertissements avertissements;
    for (const CodePermanent& code : CodesPermanents()) {
      const double valeur = ValeurDuCode(code.code, tarifs, avertissements);
      if (valeur > 0) {
        permanents.push_back({std::string(code.libelle), valeur});
      }
    }
  }
  ~Dossier()
  {
    std::error_code ec;
    fs::remove_all(racine, ec);
  }

  fs::path racine;
  Tarifs tarifs;
  bool lu = false;
  std::vector<test::PermanentPossible> permanents;
};

Dossier& dossier()
{
  static Dossier d;
  return d;
}

struct Execution
{
  bool reussie = false;
  double ms = 0;           // wall time
  double processeurMs = 0; // processor time, user and system: the machine's load hardly moves it
  double picMio = 0;
  bool repli = false; // the command said the list came from the greedy passes
};

// Runs oblitrix-cli on the folder; its standard error is kept to see a fallback.
Execution executer(const std::vector<std::string>& options)
{
  // OBLITRIX_BANC_CLI names another build of the command, to compare two builds.
  const char* autre = std::getenv("OBLITRIX_BANC_CLI");
  std::vector<std::string> arguments{autre && *autre ? autre : OBLITRIX_CLI, "--donnees",
                                     dossier().racine.string()};
  arguments.insert(arguments.end(), options.begin(), options.end());
  std::vector<char*> argv;
  for (auto& a : arguments) {
    argv.push_back(a.data());
  }
  argv.push_back(nullptr);
  const fs::path erreurs = dossier().racine / "erreurs.log";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, erreurs.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  Execution execution;
  const auto debut = Horloge::now();
  pid_t pid = 0;
  const bool lance = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (!lance) {
    return execution;
  }
  int statut = 0;
  struct rusage usage
  {
  };
  ::wait4(pid, &statut, 0, &usage);
  execution.ms = std::chrono::duration<double, std::milli>(Horloge::now() - debut).count();
  const auto enMs = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
  };
  execution.processeurMs = enMs(usage.ru_utime) + enMs(usage.ru_stime);
  execution.picMio = static_cast<double>(usage.ru_maxrss) / 1024.0; // kibibytes on Linux
  execution.reussie = WIFEXITED(statut) && WEXITSTATUS(statut) == 0;
  std::ifstream lu(erreurs);
  const std::string texte((std::istreambuf_iterator<char>(lu)), std::istreambuf_iterator<char>());
  execution.repli = texte.find("recherche rapide") != std::string::npos;
  return execution;
}

double mediane(std::vector<double> valeurs)
{
  if (valeurs.empty()) {
    return 0;
  }
  std::sort(valeurs.begin(), valeurs.end());
  const std::size_t milieu = valeurs.size() / 2;
  return valeurs.size() % 2 == 1 ? valeurs[milieu] : (valeurs[milieu - 1] + valeurs[milieu]) / 2;
}

double pire(const std::vector<double>& valeurs)
{
  return valeurs.empty() ? 0 : *std::max_element(valeurs.begin(), valeurs.end());
}

// The processor time of this thread, user and system (page faults included), in milliseconds:
// unlike the wall time, the other programs of a shared machine hardly move it.
double processeurMs()
{
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Durees
{
  double processeur = 0;
  double mur = 0;
};

template <class F> Durees chronometrer(F&& f)
{
  const double processeur = processeurMs();
  const auto debut = Horloge::now();
  f();
  return {processeurMs() - processeur,
          std::chrono::duration<double, std::milli>(Horloge::now() - debut).count()};
}

constexpr int Tours = 3; // cold runs of each command; the fastest counts

struct Case
{
  int lignes;
  int quantiteMaximum;
  int euros;
};

std::string poidsDuPrix(int euros)
{
  return euros == 50 ? "1000" : euros == 100 ? "2000" : "5000";
}

void BM_TableauRechercheExhaustive(benchmark::State& etat, Case c)
{
  std::vector<double> cli, cliProcesseur, coeur, reference, memoire, memoireReference, picProcessus;
  int replis = 0;
  int replisReference = 0;
  int echecs = 0;
  for (auto _ : etat) {
    for (int N = RechercheExhaustive::MaxTimbresParDefaut;
         N <= RechercheExhaustive::MaxTimbresMaximum; ++N) {
      std::mt19937 hasard(static_cast<std::uint32_t>(c.lignes * 1000003 + c.quantiteMaximum * 1009 +
                                                     c.euros * 31 + N));
      const StockTimbres tire =
          test::StockAuHasard(hasard, c.lignes, c.quantiteMaximum, dossier().permanents);
      const fs::path fichier = dossier().racine / NomFichierStock;
      // Read back, as the command reads it: permanent stamps take their value from the tariffs.
      StockTimbres stock;
      Avertissements avertissements;
      if (!dossier().lu || !SauverLeStock(tire, fichier) ||
          !LireLeStock(stock, fichier, dossier().tarifs, avertissements)) {
        etat.SkipWithError("le dossier du banc n'a pas pu être préparé");
        return;
      }

      const std::vector<std::string> base{"solutions", "--format", "colis", "--poids",
                                          poidsDuPrix(c.euros)};
      std::vector<std::string> exacte = base;
      exacte.insert(exacte.end(), {"--exhaustive", "--max-timbres", std::to_string(N)});
      double tempsBase = 1e300;
      double tempsExacte = 1e300;
      double processeurBase = 1e300;
      double processeurExacte = 1e300;
      double picBase = 0;
      double picExacte = 0;
      bool repli = false;
      for (int t = 0; t < Tours; ++t) {
        const Execution b = executer(base);
        const Execution e = executer(exacte);
        if (!b.reussie || !e.reussie) {
          ++echecs;
          continue;
        }
        tempsBase = std::min(tempsBase, b.ms);
        tempsExacte = std::min(tempsExacte, e.ms);
        processeurBase = std::min(processeurBase, b.processeurMs);
        processeurExacte = std::min(processeurExacte, e.processeurMs);
        picBase = b.picMio;
        picExacte = std::max(picExacte, e.picMio);
        repli = repli || e.repli;
      }
      cli.push_back(tempsExacte - tempsBase);
      cliProcesseur.push_back(processeurExacte - processeurBase);
      picProcessus.push_back(picExacte - picBase);
      replis += repli ? 1 : 0;

      const std::vector<SorteExacte> sortes = RechercheExhaustive::sortesDuStock(stock);
      const std::int64_t prix = c.euros * 100;
      double meilleur = 1e300;
      for (int t = 0; t < Tours; ++t) {
        RechercheExhaustive recherche;
        bool tropGrand = false;
        meilleur = std::min(meilleur, chronometrer([&] {
                                        benchmark::DoNotOptimize(
                                            recherche.compromis(sortes, prix, N, &tropGrand));
                                      }).processeur);
        memoire.push_back(static_cast<double>(recherche.octetsReserves()) / (1024.0 * 1024.0));
      }
      coeur.push_back(meilleur);

      test::RechercheExhaustiveReference ancienne;
      bool tropGrand = false;
      reference.push_back(chronometrer([&] {
                            benchmark::DoNotOptimize(
                                ancienne.compromis(sortes, prix, N, &tropGrand));
                          }).processeur);
      replisReference += tropGrand ? 1 : 0;
      memoireReference.push_back(static_cast<double>(ancienne.octetsReserves()) /
                                 (1024.0 * 1024.0));
    }
  }
  if (echecs > 0) {
    etat.SkipWithError("oblitrix-cli a échoué");
    return;
  }
  etat.counters["cli_mediane_ms"] = mediane(cli);
  etat.counters["cli_pire_ms"] = pire(cli);
  etat.counters["cli_processeur_mediane_ms"] = mediane(cliProcesseur);
  etat.counters["cli_processeur_pire_ms"] = pire(cliProcesseur);
  etat.counters["cli_pic_Mio"] = pire(picProcessus);
  etat.counters["replis"] = replis;
  etat.counters["coeur_mediane_ms"] = mediane(coeur);
  etat.counters["coeur_pire_ms"] = pire(coeur);
  etat.counters["coeur_Mio"] = pire(memoire);
  etat.counters["reference_mediane_ms"] = mediane(reference);
  etat.counters["reference_pire_ms"] = pire(reference);
  etat.counters["reference_Mio"] = pire(memoireReference);
  etat.counters["reference_replis"] = replisReference;
}

// A rapide parcel to France: a different price, from 193 € to 200 €, for each weight from 1 to
// 8 kg, so that each key asks a price the search has not just seen.
Tarifs tarifsAutourDe200Euros()
{
  Tarifs tarifs;
  tarifs.GrilleColisR.redimensionner(10, 8);
  tarifs.GrilleColisR.fixerCellule(0, 0, "Poids");
  tarifs.GrilleColisR.fixerCellule(0, 1, "France");
  for (int r = 1; r <= 8; ++r) {
    tarifs.GrilleColisR.fixerCellule(r, 0, std::to_string(1000 * r));
    tarifs.GrilleColisR.fixerCellule(r, 1, FormatDeuxDecimales(192.37 + r));
  }
  return tarifs;
}

// One keystroke in the weight field: the price, then, with the automatic launch and the exact
// search on, at most N stamps, the search, the ordered list and the detail of the first.
void BM_FrappeRechercheExacte(benchmark::State& etat, int quantiteMaximum, int N, bool recherche)
{
  Tarifs tarifs = tarifsAutourDe200Euros();
  Destinations destinations;
  PlateformeMuette plateforme;
  StockTimbres stock;
  Affranchissement affranchissement{tarifs, destinations, plateforme};
  Solveur solveur{affranchissement, stock, plateforme};
  affranchissement.ClicFormat(Format::Colis);
  solveur.FixerRechercheExhaustive(true, N);
  solveur.AppliquerLancementAuto(recherche);
  std::vector<double> frappes, frappesMur;
  std::mt19937 hasard(static_cast<std::uint32_t>(quantiteMaximum * 100 + N));
  for (auto _ : etat) {
    // A new drawer now and then, the same between keys as in the window.
    stock = test::StockAuHasard(hasard, StockTimbres::NombreLignes, quantiteMaximum,
                                dossier().permanents);
    for (int touche = 0; touche < 8; ++touche) {
      const std::string poids = std::to_string(1000 * (1 + touche));
      const Durees d = chronometrer([&] { affranchissement.ChangerPoids(poids); });
      frappes.push_back(d.processeur);
      frappesMur.push_back(d.mur);
      benchmark::DoNotOptimize(solveur.liste().nombreLignes());
    }
  }
  etat.counters["frappe_mediane_ms"] = mediane(frappes);
  etat.counters["frappe_pire_ms"] = pire(frappes);
  etat.counters["frappe_mur_mediane_ms"] = mediane(frappesMur);
  etat.counters["frappe_mur_pire_ms"] = pire(frappesMur);
}

void enregistrer()
{
  const std::vector<std::pair<int, int>> stocks = {{5, 5},   {20, 5},   {50, 5},   {99, 5},
                                                   {5, 200}, {20, 200}, {50, 200}, {99, 200}};
  for (const auto& [lignes, quantite] : stocks) {
    for (int euros : {50, 100, 200}) {
      const std::string nom = "BM_TableauRechercheExhaustive/lignes:" + std::to_string(lignes) +
                              "/quantites:1-" + std::to_string(quantite) +
                              "/euros:" + std::to_string(euros);
      benchmark::RegisterBenchmark(nom.c_str(), BM_TableauRechercheExhaustive,
                                   Case{lignes, quantite, euros})
          ->Iterations(1)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
    }
  }
  for (int quantite : {5, 200}) {
    for (int N : {6, 20}) {
      for (bool recherche : {false, true}) {
        const std::string nom = std::string("BM_FrappeRechercheExacte/") +
                                (recherche ? "avec_recherche" : "prix_seul") + "/quantites:1-" +
                                std::to_string(quantite) + "/N:" + std::to_string(N);
        benchmark::RegisterBenchmark(nom.c_str(), BM_FrappeRechercheExacte, quantite, N, recherche)
            ->Iterations(20)
            ->Unit(benchmark::kMillisecond);
      }
    }
  }
}

} // namespace

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  enregistrer();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
