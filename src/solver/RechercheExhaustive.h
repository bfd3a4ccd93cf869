// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "solver/CouchesExactes.h"
#include "solver/ListeSoluces.h"
#include "solver/Soluce.h"

// The exact search over the stock: for each number of stamps up to a maximum, the cheapest
// combination that pays the price, kept only when it costs less than every combination of
// fewer stamps. Amounts are counted in cents, as the greedy passes round their rest.
namespace oblitrix {

class StockTimbres;

// What a stamp is, in the order its stamps are spent on a tie: francs first, then euros, the
// permanent-validity stamps last, since their value rises with every tariff.
enum class NatureTimbre : std::uint8_t { Francs, Euros, Permanent };

// One kind of stamp for the exact search.
struct SorteExacte
{
  std::int64_t centimes = 0; // value of one stamp, rounded to the cent
  int quantite = 0;          // stamps in stock
  double euros = 0.0;        // composition entry: 0 for a franc stamp
  double francs = 0.0;       // composition entry: 0 for a euro stamp
  NatureTimbre nature = NatureTimbre::Euros;
  int ligneStock = 0; // the stock row it was built from

  bool operator==(const SorteExacte&) const = default;
};

class RechercheExhaustive
{
public:
  static constexpr int MaxTimbresMinimum = 1;
  static constexpr int MaxTimbresMaximum = 20;
  static constexpr int MaxTimbresParDefaut = 6;

  // Rebuilds the list for the price: heading row, then one row per trade-off, fewest stamps
  // first. False when the price is too high for the search to hold in memory (the list then
  // keeps its heading row alone).
  bool rechercher(double Prix, const StockTimbres& stock, int maxTimbres, ListeSoluces& liste);

  // The kinds of the stock: rows with a value worth at least a cent and a positive quantity.
  static std::vector<SorteExacte> sortesDuStock(const StockTimbres& stock);

  // The trade-offs for a price in cents, each with exactly Nombre stamps. Ties at equal total
  // and count: fewer permanent-validity stamps, then fewer euro stamps (so more francs), then
  // fewer kinds; then, the kinds taken largest first, the fewest stamps of the last kind, then
  // of the one before it, and so on. Empty also when the search would not fit.
  // The last answers are kept for the same kinds: between two keys of the weight the stock has
  // not changed, and a price met again is answered at once.
  std::vector<Soluce> compromis(const std::vector<SorteExacte>& sortes, std::int64_t prix,
                                int maxTimbres, bool* tropGrand = nullptr);

  // The memory the search holds, in bytes: the most its table has used, kept for the next
  // search so that a keystroke asks the system for nothing.
  std::size_t octetsReserves() const { return couches_.octetsAuPlusHaut(); }

private:
  struct Reponse
  {
    std::int64_t prix = 0;
    int maxTimbres = 0;
    bool tropGrand = false;
    std::vector<Soluce> soluces;
  };
  static constexpr std::size_t ReponsesGardees = 16;

  std::vector<Soluce> calculerCompromis(const std::vector<SorteExacte>& sortes, std::int64_t prix,
                                        int maxTimbres, bool& tropGrand);

  CouchesExactes couches_;
  std::vector<SorteExacte> sortesConnues_; // the kinds the answers below are for
  std::vector<Reponse> reponses_;          // the last ones, the newest at the end
};

} // namespace oblitrix
