// SPDX-License-Identifier: GPL-3.0-or-later
#include "TarifsLivres.h"
#include "base/Nombres.h"
#include "stock/PlanImport.h"
#include "stock/StockCsv.h"
#include "stock/StockTimbres.h"
#include "tariffs/Tarifs.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace oblitrix;

namespace {

StockTimbres StockDuPlan(const PlanImport& plan)
{
  StockTimbres stock;
  int r = 1;
  for (const StockTimbres::Ligne& ligne : plan.nouveauStock) {
    stock.definirLigne(r++, ligne);
  }
  return stock;
}

} // namespace

// Any CSV file gives a plan or a refusal without fault; an imported stock holds at most the
// grid's rows, no negative amount or quantity, and exports to a file that imports back as the
// same stock with every row unchanged.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
  const std::string_view octets(reinterpret_cast<const char*>(donnees), taille);
  const StockTimbres vide;
  const Resultat<PlanImport> plan = StockCsv::Lire(octets, vide, fuzz::TarifsLivres());
  if (!plan) {
    return 0;
  }
  if (plan->nouveauStock.size() > static_cast<std::size_t>(StockTimbres::NombreLignes) ||
      plan->ajoutees.size() != plan->nouveauStock.size()) {
    std::abort();
  }
  const StockTimbres stock = StockDuPlan(*plan);
  for (int r = 1; r <= StockTimbres::NombreLignes; ++r) {
    const double valeur = stock.valeurUnitaire(r);
    if (!std::isfinite(valeur) || valeur < 0.0 ||
        ValeurNumerique(stock.cellule(r, StockTimbres::ColonneQuantite)) < 0.0) {
      std::abort();
    }
  }
  if (!plan->applicable()) {
    return 0;
  }
  const std::string exporte = StockCsv::Exporter(stock);
  const Resultat<PlanImport> relu = StockCsv::Lire(exporte, stock, fuzz::TarifsLivres());
  if (!relu || relu->nombreRefus() != 0 || relu->nouveauStock != plan->nouveauStock ||
      relu->inchangees.size() != plan->nouveauStock.size()) {
    std::abort();
  }
  return 0;
}
