// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up time and peak memory: from the start of the process to its first shown window, for
// Oblitrix (with the shipped data and a sample stock) and for an empty Qt window started the
// same way; Oblitrix's figures also as ratios to the empty window's of the same run.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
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

// What one run of a program cost: its wall time and its peak resident memory.
struct Execution
{
  bool reussie = false;
  double secondes = 0;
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

// The medians of the last runs of each program, for the ratios against the empty window.
struct Medianes
{
  double secondes = 0;
  double picMio = 0;
};
Medianes& medianesFenetreVide()
{
  static Medianes m;
  return m;
}

Medianes mesurer(benchmark::State& etat, const std::vector<std::string>& arguments)
{
  dossiers();
  std::vector<double> secondes;
  std::vector<double> pics;
  for (auto _ : etat) {
    const Execution execution = executer(arguments);
    if (!execution.reussie) {
      etat.SkipWithError("le programme n'a pas démarré");
      break;
    }
    secondes.push_back(execution.secondes);
    pics.push_back(execution.picMio);
  }
  const Medianes m{mediane(secondes), mediane(pics)};
  etat.counters["mediane_ms"] = m.secondes * 1000.0;
  etat.counters["pic_Mio"] = m.picMio;
  return m;
}

void BM_DemarrageOblitrix(benchmark::State& etat)
{
  const Medianes m =
      mesurer(etat, {OBLITRIX_PROGRAMME, "--donnees", (dossiers().racine / "donnees").string(),
                     "--quitter-apres-affichage"});
  // Against the empty window measured just before in the same run. Targets: at most 1.5 times
  // its time and 1.4 times its peak memory.
  const Medianes& vide = medianesFenetreVide();
  if (vide.secondes > 0 && vide.picMio > 0) {
    etat.counters["rapport_temps"] = m.secondes / vide.secondes;
    etat.counters["rapport_memoire"] = m.picMio / vide.picMio;
  }
}

void BM_DemarrageFenetreVide(benchmark::State& etat)
{
  medianesFenetreVide() = mesurer(etat, {OBLITRIX_FENETRE_VIDE});
}

BENCHMARK(BM_DemarrageFenetreVide)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_DemarrageOblitrix)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
