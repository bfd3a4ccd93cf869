#include "tariffs/Affranchissement.h"
#include "tariffs/Destinations.h"
#include "tariffs/Tarifs.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <string>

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

} // namespace

BENCHMARK_MAIN();
