// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up time and peak memory: from the start of the process to its first shown window, for
// Oblitrix (with the shipped data and a sample stock), for an empty Qt window and for the same
// window with one line of text, run in turn; Oblitrix's figures also as ratios to the empty
// window's of the same rounds.
//
// A guard, not a target: the window is made of standard Qt parts, and its start-up stays within
// twice the empty window's and its peak memory within 1.5 times (medians of each round's ratio).
// The program ends with status 1 when either is exceeded.
//
// OBLITRIX_BENCH_AUTRE=/path/to/oblitrix also runs another build of the program in each round
// (the same program before a change, say), so that both are measured in one sitting.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A data folder and a settings folder of the benchmark's own, so that nothing real is touched.
struct Dossiers
{
  Dossiers()
  {
    racine = fs::temp_directory_path() / ("oblitrix-bench-" + std::to_string(::getpid()));
    fs::create_directories(racine / "donnees");
    fs::create_directories(racine / "config");
    for (const auto& entree : fs::directory_iterator(OBLITRIX_DONNEES_SOURCE)) {
      if (entree.path().extension() == ".txt") {
        fs::copy_file(entree.path(), racine / "donnees" / entree.path().filename(),
                      fs::copy_options::overwrite_existing);
      }
    }
    std::ofstream(racine / "donnees" / "timbres.txt", std::ios::binary)
        << "1.00\r\n\r\n5\r\n\r\n0.20\r\n\r\n10\r\n\r\n0.50\r\n\r\n4\r\n\r\n";
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("XDG_CONFIG_HOME", (racine / "config").c_str(), 1);
  }
  ~Dossiers()
  {
    std::error_code ec;
    fs::remove_all(racine, ec);
  }
  fs::path racine;
};

Dossiers& dossiers()
{
  static Dossiers d;
  return d;
}

// What one run of a program cost: its wall time, its processor time and its peak resident
// memory.
struct Execution
{
  bool reussie = false;
  double secondes = 0;
  double secondesProcesseur = 0;
  double picMio = 0;
};

// Runs a program to its end; not reussie when it could not start or failed.
Execution executer(std::vector<std::string> arguments)
{
  std::vector<char*> argv;
  for (auto& a : arguments) {
    argv.push_back(a.data());
  }
  argv.push_back(nullptr);
  Execution execution;
  const auto debut = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    return execution;
  }
  int statut = 0;
  struct rusage usage
  {
  };
  ::wait4(pid, &statut, 0, &usage);
  execution.secondes =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
  const auto enSecondes = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  execution.secondesProcesseur = enSecondes(usage.ru_utime) + enSecondes(usage.ru_stime);
  // ru_maxrss is in kibibytes on Linux.
  execution.picMio = static_cast<double>(usage.ru_maxrss) / 1024.0;
  execution.reussie = WIFEXITED(statut) && WEXITSTATUS(statut) == 0;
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

// The runs of one program, and their medians.
struct Serie
{
  std::vector<double> secondes, processeur, pics;

  void ajouter(const Execution& e)
  {
    secondes.push_back(e.secondes);
    processeur.push_back(e.secondesProcesseur);
    pics.push_back(e.picMio);
  }
  double temps() const { return mediane(secondes); }
  double tempsProcesseur() const { return mediane(processeur); }
  double pic() const { return mediane(pics); }
};

constexpr double GardeTemps = 2.0;
constexpr double GardeMemoire = 1.5;

// What the guard found exceeded, told once the benchmark has printed its figures.
std::string& gardeDepassee()
{
  static std::string texte;
  return texte;
}

// Each round's ratios of one program's figures to the empty window's of the same round: the two
// runs they compare follow each other, so a change of the machine's load between rounds does not
// reach them.
struct RapportsParTour
{
  std::vector<double> temps, memoire;

  void ajouter(const Execution& programme, const Execution& vide)
  {
    temps.push_back(programme.secondes / vide.secondes);
    memoire.push_back(programme.picMio / vide.picMio);
  }
};

// The programs run in turn, each round, so that a change in the machine's load reaches them all
// alike: the empty window, the same window with one line of text (what any window with text pays
// for the fonts), Oblitrix with the shipped data and a sample stock, and the other build of
// Oblitrix when one is given.
void BM_DemarrageCompare(benchmark::State& etat)
{
  const std::vector<std::string> vide{OBLITRIX_FENETRE_VIDE};
  const std::vector<std::string> texte{OBLITRIX_FENETRE_VIDE, "--texte"};
  const auto oblitrixDe = [](const std::string& programme) {
    return std::vector<std::string>{programme, "--donnees",
                                    (dossiers().racine / "donnees").string(),
                                    "--quitter-apres-affichage"};
  };
  const std::vector<std::string> oblitrix = oblitrixDe(OBLITRIX_PROGRAMME);
  std::optional<std::vector<std::string>> autre;
  if (const char* chemin = std::getenv("OBLITRIX_BENCH_AUTRE"); chemin != nullptr && *chemin) {
    autre = oblitrixDe(chemin);
  }
  Serie serieVide, serieTexte, serieOblitrix, serieAutre;
  RapportsParTour rapports, rapportsAutre;
  std::vector<double> ecartsAutre, ecartsProcesseurAutre;
  for (auto _ : etat) {
    const Execution v = executer(vide);
    const Execution t = executer(texte);
    const Execution o = executer(oblitrix);
    const Execution a = autre ? executer(*autre) : Execution{};
    if (!v.reussie || !t.reussie || !o.reussie || (autre && !a.reussie)) {
      etat.SkipWithError("un programme n'a pas démarré");
      return;
    }
    serieVide.ajouter(v);
    serieTexte.ajouter(t);
    serieOblitrix.ajouter(o);
    rapports.ajouter(o, v);
    if (autre) {
      serieAutre.ajouter(a);
      rapportsAutre.ajouter(a, v);
      ecartsAutre.push_back((o.secondes - a.secondes) * 1000.0);
      ecartsProcesseurAutre.push_back((o.secondesProcesseur - a.secondesProcesseur) * 1000.0);
    }
  }
  etat.counters["vide_ms"] = serieVide.temps() * 1000.0;
  etat.counters["texte_ms"] = serieTexte.temps() * 1000.0;
  etat.counters["oblitrix_ms"] = serieOblitrix.temps() * 1000.0;
  etat.counters["rapport_temps"] = serieOblitrix.temps() / serieVide.temps();
  etat.counters["rapport_temps_par_tour"] = mediane(rapports.temps);
  etat.counters["rapport_processeur"] =
      serieOblitrix.tempsProcesseur() / serieVide.tempsProcesseur();
  etat.counters["rapport_texte_vide"] = serieTexte.temps() / serieVide.temps();
  etat.counters["vide_Mio"] = serieVide.pic();
  etat.counters["oblitrix_Mio"] = serieOblitrix.pic();
  etat.counters["rapport_memoire"] = serieOblitrix.pic() / serieVide.pic();
  etat.counters["rapport_memoire_par_tour"] = mediane(rapports.memoire);
  if (autre) {
    etat.counters["autre_ms"] = serieAutre.temps() * 1000.0;
    etat.counters["autre_Mio"] = serieAutre.pic();
    etat.counters["autre_rapport_temps_par_tour"] = mediane(rapportsAutre.temps);
    etat.counters["autre_rapport_memoire_par_tour"] = mediane(rapportsAutre.memoire);
    // Oblitrix minus the other build, in milliseconds of wall time and of processor time
    // (which a loaded machine disturbs less): negative when Oblitrix starts sooner.
    etat.counters["ecart_autre_ms_par_tour"] = mediane(ecartsAutre);
    etat.counters["ecart_autre_processeur_ms_par_tour"] = mediane(ecartsProcesseurAutre);
  }

  std::ostringstream depassement;
  if (mediane(rapports.temps) > GardeTemps) {
    depassement << "Démarrage : " << mediane(rapports.temps) << " fois celui d'une fenêtre Qt vide"
                << " (au plus " << GardeTemps << ").\n";
  }
  if (mediane(rapports.memoire) > GardeMemoire) {
    depassement << "Mémoire de pointe : " << mediane(rapports.memoire)
                << " fois celle d'une fenêtre Qt vide (au plus " << GardeMemoire << ").\n";
  }
  gardeDepassee() = depassement.str();
}

BENCHMARK(BM_DemarrageCompare)->Unit(benchmark::kMillisecond)->Iterations(21)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!gardeDepassee().empty()) {
    std::cerr << "Garde de démarrage dépassée :\n" << gardeDepassee();
    return 1;
  }
  return 0;
}
