// SPDX-License-Identifier: GPL-3.0-or-later
// A price from the command line as a whole process, beside /bin/true started the same way: the
// ratio of the two is the cost of the program itself (target: at most twice /bin/true).
#include "ExecutionProcessus.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

void mesurer(benchmark::State& etat, const std::vector<std::string>& arguments)
{
  for (auto _ : etat) {
    if (ExecuterSansSortie(arguments) < 0) {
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
