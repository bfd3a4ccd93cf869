// SPDX-License-Identifier: GPL-3.0-or-later
// A price from the command line as a whole process, beside /bin/true started the same way: the
// ratio of the two is the cost of the program itself (target: at most twice /bin/true).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

// Runs a program to its end, its output thrown away; false when it could not start or failed.
bool executer(std::vector<std::string> arguments)
{
  std::vector<char*> argv;
  for (auto& a : arguments) {
    argv.push_back(a.data());
  }
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const bool lance = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (!lance) {
    return false;
  }
  int statut = 0;
  ::waitpid(pid, &statut, 0);
  return WIFEXITED(statut) && WEXITSTATUS(statut) == 0;
}

void mesurer(benchmark::State& etat, const std::vector<std::string>& arguments)
{
  for (auto _ : etat) {
    if (!executer(arguments)) {
      etat.SkipWithError("le programme a échoué");
      break;
    }
  }
}

void BM_ProcessusVide(benchmark::State& etat)
{
  mesurer(etat, {"/bin/true"});
}

void BM_TarifLigneDeCommande(benchmark::State& etat)
{
  mesurer(etat, {OBLITRIX_CLI, "--donnees", OBLITRIX_DONNEES_SOURCE, "tarif", "--poids", "100"});
}

void BM_VersionLigneDeCommande(benchmark::State& etat)
{
  mesurer(etat, {OBLITRIX_CLI, "--version"});
}

BENCHMARK(BM_ProcessusVide)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_TarifLigneDeCommande)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_VersionLigneDeCommande)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
