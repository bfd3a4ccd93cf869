// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <string>

#include "base/Nombres.h"
#include "solver/RechercheExhaustive.h"
#include "solver/Solveur.h"
#include "stock/StockTimbres.h"
#include "tariffs/Affranchissement.h"
#include "tariffs/Destinations.h"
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

// 99 kinds of varied values (prime steps, a few duplicates, francs and permanent stamps),
// quantities 1 to 5 when peu, else 1 to 60.
void remplirStockVarie(StockTimbres& stock, bool peu)
{
  for (int r = 1; r <= StockTimbres::NombreLignes; ++r) {
    const int centimes = 1 + (r * 137) % 997;
    const std::string quantite = std::to_string(peu ? 1 + r % 5 : 1 + (r * 31) % 60);
    if (r % 11 == 0) {
      stock.definirLigne(r, {"", FormatDeuxDecimales(centimes / 50.0), quantite, ""});
    } else {
      stock.definirLigne(
          r, {FormatDeuxDecimales(centimes / 100.0), "", quantite, r % 7 == 0 ? "V" : ""});
    }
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

enum class Stock { Complet, Varie, UnACinq };

void remplir(StockTimbres& stock, Stock sorte)
{
  switch (sorte) {
  case Stock::Complet:
    remplirStockComplet(stock, "50");
    break;
  case Stock::Varie:
    remplirStockVarie(stock, false);
    break;
  case Stock::UnACinq:
    remplirStockVarie(stock, true);
    break;
  }
}

// A keystroke with the automatic launch, on each stock; the first is its baseline, the price
// lookup alone (automatic launch off).
void FrappeSurStock(benchmark::State& etat, Stock sorte, bool lancementAuto)
{
  Poste poste;
  remplir(poste.stock, sorte);
  poste.solveur.AppliquerLancementAuto(lancementAuto);
  bool bascule = false;
  for (auto _ : etat) {
    poste.affranchissement.ChangerPoids(bascule ? "20" : "50");
    bascule = !bascule;
    benchmark::DoNotOptimize(poste.solveur.liste().nombreLignes());
  }
}
BENCHMARK_CAPTURE(FrappeSurStock, prix_seul, Stock::Complet, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FrappeSurStock, stock_99_sortes, Stock::Complet, true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FrappeSurStock, stock_varie, Stock::Varie, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FrappeSurStock, quantites_1_a_5, Stock::UnACinq, true)
    ->Unit(benchmark::kMicrosecond);

// The exact search's first run: a new search (a new table) each time, 50 €, at most N stamps,
// every kind holding N - 1 stamps (range 1 = 1) or N stamps.
void BM_RechercheExhaustiveFroide(benchmark::State& etat)
{
  const int N = static_cast<int>(etat.range(0));
  StockTimbres stock;
  remplirStockComplet(stock, std::to_string(etat.range(1) ? N - 1 : N));
  ListeSoluces liste;
  for (auto _ : etat) {
    RechercheExhaustive recherche;
    recherche.rechercher(50.0, stock, N, liste);
    benchmark::DoNotOptimize(liste.nombreLignes());
  }
}
BENCHMARK(BM_RechercheExhaustiveFroide)
    ->ArgsProduct({{3, 6, 10, 15, 20}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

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
