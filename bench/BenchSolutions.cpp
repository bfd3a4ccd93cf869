#include <benchmark/benchmark.h>

#include <string>

#include "solver/RechercheExhaustive.h"
#include "solver/Solveur.h"
#include "stock/StockTimbres.h"
#include "tariffs/Affranchissement.h"
#include "tariffs/Destinations.h"
#include "tariffs/Nombres.h"
#include "tariffs/Tarifs.h"

namespace {

using namespace oblitrix;

// 99 kinds of distinct values, from 0,07 € to 6,93 € by steps of 7 cents.
void remplirStockComplet(StockTimbres& stock, const std::string& quantite)
{
  for (int r = 1; r <= StockTimbres::NombreLignes; ++r) {
    stock.definirLigne(r, {FormatDeuxDecimales(0.07 * r), "", quantite, ""});
  }
}

// A rapide letter to France costs 20,00 € up to 20 g and 21,37 € up to 50 g.
Tarifs tarifsA20Euros()
{
  Tarifs tarifs;
  tarifs.GrilleLettreR.redimensionner(3, 8);
  tarifs.GrilleLettreR.fixerCellule(1, 0, "20");
  tarifs.GrilleLettreR.fixerCellule(1, 1, "20,00");
  tarifs.GrilleLettreR.fixerCellule(2, 0, "50");
  tarifs.GrilleLettreR.fixerCellule(2, 1, "21,37");
  return tarifs;
}

struct Poste
{
  Tarifs tarifs = tarifsA20Euros();
  Destinations destinations;
  PlateformeMuette plateforme;
  StockTimbres stock;
  Affranchissement affranchissement{tarifs, destinations, plateforme};
  Solveur solveur{affranchissement, stock, plateforme};
};

// "Lancer le calcul des solutions" on a full stock: price, search, order, detail.
void BM_LancementStockComplet(benchmark::State& etat)
{
  Poste poste;
  remplirStockComplet(poste.stock, "50");
  for (auto _ : etat) {
    poste.affranchissement.ClicLancer();
    benchmark::DoNotOptimize(poste.solveur.liste().nombreLignes());
  }
}
BENCHMARK(BM_LancementStockComplet)->Unit(benchmark::kMicrosecond);

// One keystroke in the weight field with the automatic launch on: the price, then the search.
void BM_FrappeAvecLancementAuto(benchmark::State& etat)
{
  Poste poste;
  remplirStockComplet(poste.stock, "50");
  poste.solveur.AppliquerLancementAuto(true);
  bool bascule = false;
  for (auto _ : etat) {
    poste.affranchissement.ChangerPoids(bascule ? "20" : "50");
    bascule = !bascule;
    benchmark::DoNotOptimize(poste.solveur.liste().nombreLignes());
  }
}
BENCHMARK(BM_FrappeAvecLancementAuto)->Unit(benchmark::kMicrosecond);

// The exact search: 99 kinds of 20 stamps, 50 €, at most 20 stamps an envelope.
void BM_RechercheExhaustive(benchmark::State& etat)
{
  StockTimbres stock;
  remplirStockComplet(stock, "20");
  RechercheExhaustive recherche;
  ListeSoluces liste;
  for (auto _ : etat) {
    recherche.rechercher(50.0, stock, 20, liste);
    benchmark::DoNotOptimize(liste.nombreLignes());
  }
}
BENCHMARK(BM_RechercheExhaustive)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
