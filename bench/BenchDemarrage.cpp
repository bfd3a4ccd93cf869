// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up time: from the start of the process to its first shown window, for Oblitrix (with
// the shipped data and a sample stock) and for an empty Qt window started the same way.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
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

// Runs a program to its end; false when it could not start or failed.
bool executer(std::vector<std::string> arguments)
{
  std::vector<char*> argv;
  for (auto& a : arguments) {
    argv.push_back(a.data());
  }
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    return false;
  }
  int statut = 0;
  ::waitpid(pid, &statut, 0);
  return WIFEXITED(statut) && WEXITSTATUS(statut) == 0;
}

void mesurer(benchmark::State& etat, const std::vector<std::string>& arguments)
{
  dossiers();
  for (auto _ : etat) {
    if (!executer(arguments)) {
      etat.SkipWithError("le programme n'a pas démarré");
      break;
    }
  }
}

void BM_DemarrageOblitrix(benchmark::State& etat)
{
  mesurer(etat, {OBLITRIX_PROGRAMME, "--donnees", (dossiers().racine / "donnees").string(),
                 "--quitter-apres-affichage"});
}

void BM_DemarrageFenetreVide(benchmark::State& etat)
{
  mesurer(etat, {OBLITRIX_FENETRE_VIDE});
}

BENCHMARK(BM_DemarrageFenetreVide)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_DemarrageOblitrix)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
