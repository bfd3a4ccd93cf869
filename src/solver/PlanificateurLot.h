// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "solver/PlanLot.h"
#include "solver/RechercheExhaustive.h"

// The planner of a batch: one plan drawn from the stock at once for every envelope, proven best,
// in this order, for: the most envelopes paid; the least total overpayment; the fewest stamps;
// the fewest permanent-validity stamps; then franc stamps before euro stamps. Each envelope takes
// at most maxTimbres stamps.
//
// Identical envelopes stay one line with a count. Each line's possible frankings are listed
// (stamps by value, largest first, the last one reaching the price: no stamp can be left out),
// and an integer program says how many envelopes of each line take each franking. The linear
// relaxation's reduced costs leave out the frankings no plan as good as a first one found can
// use, which keeps the proof whole. When the frankings are too many to list, they are listed up to
// an overpayment ceiling that rises until the plan's whole overpayment is below it: a franking
// above it could only make the total worse.
namespace oblitrix {

class Lot;
class StockTimbres;

struct OptionsPlan
{
  int maxTimbres = RechercheExhaustive::MaxTimbresParDefaut; // per envelope, 1 to 20
  std::chrono::milliseconds tempsLimite{5000};
  // Beyond this many frankings the listing stops, and the plan says how far it may be from
  // the best.
  std::size_t franchissementsMaximum = 200000;
};

// One kind of stamp of a plan: the stock rows holding the same stamp.
struct SortePlan
{
  std::int64_t centimes = 0;
  long long quantite = 0;
  bool permanente = false;
  bool francs = false;
  std::vector<std::pair<int, long long>> lignes; // stock row and its stamps, in stock order
  std::string cle;                               // what makes two rows the same stamp
};

class PlanificateurLot
{
public:
  static constexpr int TempsLimiteMinimum = 1;   // seconds
  static constexpr int TempsLimiteMaximum = 600; // seconds
  static constexpr int TempsLimiteParDefaut = 5;

  explicit PlanificateurLot(OptionsPlan options = {}) : options_(options) {}

  PlanLot planifier(const Lot& lot, const StockTimbres& stock) const;

  // The kinds of the stock a plan may use: rows with a value of at least a cent and stamps in
  // stock, not kept ("À garder"); rows holding the same stamp make one kind.
  static std::vector<SortePlan> sortes(const StockTimbres& stock);

  // One by one, in the batch's order, each envelope franked with the first solution the search
  // offers (fewest stamps, then the smallest total), its stamps taken before the next.
  static BilanAffranchissement UnParUn(const Lot& lot, const StockTimbres& stock);

private:
  OptionsPlan options_;
};

} // namespace oblitrix
