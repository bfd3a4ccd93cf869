// SPDX-License-Identifier: GPL-3.0-or-later
// A batch of envelopes planned from the stock at once, beside its baseline in the same run: the
// same envelopes franked one by one with the first solution of the search each time.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "base/Nombres.h"
#include "solver/Lot.h"
#include "solver/PlanificateurLot.h"
#include "stock/StockTimbres.h"

namespace {

using namespace oblitrix;

// A household's stock: values from 0,01 € to 15,00 €, 1 to 5 stamps a row.
StockTimbres stockTire(int lignes, unsigned graine)
{
  std::mt19937 hasard(graine);
  StockTimbres stock;
  for (int r = 1; r <= lignes; ++r) {
    const double euros = (1 + static_cast<int>(hasard() % 1500)) / 100.0;
    stock.definirLigne(r, {FormatDeuxDecimales(euros), "", std::to_string(1 + hasard() % 5), ""});
  }
  return stock;
}

Lot lotDe(const std::vector<std::pair<double, int>>& lignes)
{
  Lot lot;
  for (const auto& [prix, nombre] : lignes) {
    LigneLot l;
    l.envoi = EnvoiJournal{"Lettre", "France", "Verte", 20.0, prix};
    l.nombre = nombre;
    l.numero = static_cast<int>(lot.lignes().size()) + 1;
    lot.ajouter(l);
  }
  return lot;
}

// 50 envelopes of 5 kinds: green letters, heavier letters, abroad, a small parcel.
Lot cinquanteEnveloppes()
{
  return lotDe({{1.52, 20}, {3.04, 10}, {2.25, 10}, {4.56, 5}, {5.49, 5}});
}

Lot vingtLettres()
{
  return lotDe({{1.52, 20}});
}

void planifier(benchmark::State& etat, const Lot& lot, int lignes)
{
  const StockTimbres stock = stockTire(lignes, static_cast<unsigned>(etat.range(0)));
  OptionsPlan options;
  options.tempsLimite = std::chrono::seconds(60);
  bool prouve = true;
  long long affranchies = 0;
  for (auto _ : etat) {
    const PlanLot plan = PlanificateurLot(options).planifier(lot, stock);
    prouve = prouve && plan.optimal;
    affranchies = plan.bilan.affranchies;
    benchmark::DoNotOptimize(plan.bilan.surplus);
  }
  etat.counters["prouve"] = prouve ? 1 : 0;
  etat.counters["affranchies"] = static_cast<double>(affranchies);
}

void unParUn(benchmark::State& etat, const Lot& lot, int lignes)
{
  const StockTimbres stock = stockTire(lignes, static_cast<unsigned>(etat.range(0)));
  long long affranchies = 0;
  for (auto _ : etat) {
    const BilanAffranchissement bilan = PlanificateurLot::UnParUn(lot, stock);
    affranchies = bilan.affranchies;
    benchmark::DoNotOptimize(bilan.surplus);
  }
  etat.counters["affranchies"] = static_cast<double>(affranchies);
}

// The argument is the stock's seed: five stocks, each reported.
void BM_Lot50Enveloppes99Lignes(benchmark::State& etat)
{
  planifier(etat, cinquanteEnveloppes(), 99);
}
BENCHMARK(BM_Lot50Enveloppes99Lignes)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

void BM_UnParUn50Enveloppes99Lignes(benchmark::State& etat)
{
  unParUn(etat, cinquanteEnveloppes(), 99);
}
BENCHMARK(BM_UnParUn50Enveloppes99Lignes)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

void BM_Lot20Lettres30Lignes(benchmark::State& etat)
{
  planifier(etat, vingtLettres(), 30);
}
BENCHMARK(BM_Lot20Lettres30Lignes)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

void BM_UnParUn20Lettres30Lignes(benchmark::State& etat)
{
  unParUn(etat, vingtLettres(), 30);
}
BENCHMARK(BM_UnParUn20Lettres30Lignes)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
