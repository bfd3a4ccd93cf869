// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "solver/ListeSoluces.h"

// The greedy combination search: the stock's stamp kinds ordered largest first, then one
// pass from each kind; each pass that reaches the price gives one solution.
namespace oblitrix {

class StockTimbres;

// One kind of stamp of one search, built from one stock row.
struct CategorieTimbre
{
  double valeur = 0.0;       // euros of one stamp, francs converted
  std::int16_t quantite = 0; // stamps in stock, at most 32767
  double francs = 0.0;       // face value in francs, 0 for a euro stamp
  int ligneStock = 0;        // the stock row it was built from
};

using TableauCategories = std::vector<CategorieTimbre>;

class Recherche
{
public:
  // With a seed, the pivots of the sort are drawn the same way at every run, so kinds of
  // equal value always come out in the same order; without, the order changes from run to run.
  explicit Recherche(std::optional<std::uint32_t> graine = std::nullopt);

  void definirGraine(std::optional<std::uint32_t> graine) { graine_ = graine; }

  // Rebuilds the list for the price: heading row, then the solutions in the order the passes
  // found them, adjacent duplicates removed.
  void methode2(double Prix, const StockTimbres& stock, ListeSoluces& liste);

  // One kind per stock row with a value and a positive quantity, in stock order. A row whose
  // quantity is negative forms no kind: nobody pays with stamps they lack.
  void construireCategories(const StockTimbres& stock);

  // Sorts the kinds from lonLower to lonUpper inclusive by valeur, largest first.
  void tritableau(int lonLower, int lonUpper);

  TableauCategories& categories() { return TableauCategories_; }
  const TableauCategories& categories() const { return TableauCategories_; }

  // The passes alone, over kinds already ordered; each pass that reaches the price appends.
  static void passes(double Prix, const TableauCategories& categories, ListeSoluces& liste);

private:
  double hasard(); // in [0, 1)

  TableauCategories TableauCategories_;
  std::optional<std::uint32_t> graine_;
  std::mt19937 generateur_;
  bool amorce_ = false; // seeded from the system once, for the searches without a seed
};

} // namespace oblitrix
