// SPDX-License-Identifier: GPL-3.0-or-later
#include "tariffs/Affranchissement.h"
#include "tariffs/Destinations.h"
#include "tariffs/Tarifs.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using namespace oblitrix;

// The shipped tables, read once.
struct Donnees
{
  Donnees()
  {
    // Timing lookups in empty tables would measure nothing: stop instead.
    const Resultat<Avertissements> lues = destinations.LireLesDestinations(OBLITRIX_DONNEES_SOURCE);
    const Statut tables =
        lues ? tarifs.Lirelestarifs(OBLITRIX_DONNEES_SOURCE) : Statut(lues.erreur());
    if (!tables) {
      std::fprintf(stderr, "%s\n", tables.erreur().message.c_str());
      std::abort();
    }
  }
  Tarifs tarifs;
  Destinations destinations;
};

const Donnees& donnees()
{
  static const Donnees d;
  return d;
}

// One keystroke in the weight field: the event, the rules, the lookup and the price text.
void PoidsTape(benchmark::State& etat, Format format, Pays pays)
{
  PlateformeMuette plateforme;
  Affranchissement a(donnees().tarifs, donnees().destinations, plateforme);
  a.ClicFormat(format);
  if (pays == Pays::International) {
    a.ChoisirInternational(0);
  } else {
    a.ClicPays(pays);
  }
  const std::string poids[] = {"1", "15", "150", "1500", "15000"};
  std::size_t i = 0;
  for (auto _ : etat) {
    a.ChangerPoids(poids[i++ % 5]);
    benchmark::DoNotOptimize(a.Prix().data());
  }
}

BENCHMARK_CAPTURE(PoidsTape, lettre_france, Format::Lettre, Pays::France);
BENCHMARK_CAPTURE(PoidsTape, colis_international, Format::Colis, Pays::International);

// A letter table of n brackets (1 g, 2 g…), ten price columns, in a folder of its own.
struct GrandTableau
{
  explicit GrandTableau(int n)
  {
    dossier = std::filesystem::temp_directory_path() /
              ("oblitrix-bench-tarif-" + std::to_string(::getpid()) + "-" + std::to_string(n));
    std::filesystem::create_directories(dossier);
    std::ofstream f(dossier / "lrapide.txt", std::ios::binary);
    f << "Tarifs\r\nPoids (g)\tFrance\tA\tB\tOM1\tOM2\tS\tSA\tSB\tSOM\r\n";
    for (int i = 1; i <= n; ++i) {
      f << i;
      for (int c = 1; c <= 9; ++c) {
        f << '\t' << (i + c) / 100 << ',' << (i + c) % 100 / 10 << (i + c) % 10;
      }
      f << "\r\n";
    }
  }
  ~GrandTableau()
  {
    std::error_code ec;
    std::filesystem::remove_all(dossier, ec);
  }
  std::filesystem::path dossier;
};

// Reading one tariff file of etat.range(0) brackets into a fresh table.
void BM_LectureTableau(benchmark::State& etat)
{
  const GrandTableau fichier(static_cast<int>(etat.range(0)));
  for (auto _ : etat) {
    Tarifs tarifs;
    benchmark::DoNotOptimize(
        tarifs.Lireletableau(tarifs.GrilleLettreR, fichier.dossier, "lrapide"));
  }
  etat.counters["par_tranche"] = benchmark::Counter(static_cast<double>(etat.range(0)),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}
BENCHMARK(BM_LectureTableau)->Arg(1000)->Arg(10000)->Arg(32766)->Unit(benchmark::kMillisecond);

// One keystroke in the weight field against a table of etat.range(0) brackets.
void BM_FrappeGrandTableau(benchmark::State& etat)
{
  const GrandTableau fichier(static_cast<int>(etat.range(0)));
  Tarifs tarifs;
  if (const Statut lu = tarifs.Lireletableau(tarifs.GrilleLettreR, fichier.dossier, "lrapide");
      !lu) {
    std::fprintf(stderr, "%s\n", lu.erreur().message.c_str());
    std::abort();
  }
  PlateformeMuette plateforme;
  Destinations destinations;
  Affranchissement a(tarifs, destinations, plateforme);
  const std::string poids[] = {"1", "15", "150", "1500", "15000"};
  std::size_t i = 0;
  for (auto _ : etat) {
    a.ChangerPoids(poids[i++ % 5]);
    benchmark::DoNotOptimize(a.Prix().data());
  }
}
BENCHMARK(BM_FrappeGrandTableau)->Arg(100)->Arg(32766)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
