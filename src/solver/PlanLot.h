// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "stock/JournalStock.h"

// The plan of a batch: which stamps of the stock go on each envelope, what it costs and what it
// saves, with the texts that show it.
namespace oblitrix {

class Lot;
class StockTimbres;

// Stamps taken from one stock row.
struct TimbresPris
{
  int ligneStock = 0; // 1 to 99
  int nombre = 0;

  bool operator==(const TimbresPris&) const = default;
};

// One envelope franked by the plan.
struct EnveloppePlan
{
  std::size_t ligneLot = 0;         // its line in the batch, from 0
  std::vector<TimbresPris> timbres; // in the order they are shown, largest value first
  long long centimes = 0;           // face value of its stamps, in cents
  long long prixCentimes = 0;       // its price, in cents

  long long surplus() const { return centimes - prixCentimes; }
  int nombreTimbres() const;
};

// A sequence of envelopes franked one by one, or the plan's own figures.
struct BilanAffranchissement
{
  long long affranchies = 0; // envelopes paid
  long long surplus = 0;     // cents paid above their prices
  long long timbres = 0;     // stamps used
};

struct PlanLot
{
  // The envelopes paid, line by line in the batch's order, the most frequent franking of a
  // line first.
  std::vector<EnveloppePlan> enveloppes;
  // For each line of the batch, the envelopes the stock cannot pay.
  std::vector<long long> nonAffranchies;

  // Proven best on every criterion: the most envelopes paid, the least overpayment, the fewest
  // stamps, permanent-validity stamps last.
  bool optimal = false;
  // Proven at most this far (in cents) above the least overpayment; none when even the number
  // of envelopes paid is not proven.
  std::optional<long long> ecart;
  // Why the plan is not proven, in French; empty when it is.
  std::string raison;

  BilanAffranchissement bilan;   // the plan's
  BilanAffranchissement unParUn; // one by one, with the first solution of the search each time
};

// What the window and the command line show of a plan.
class PresentationPlan
{
public:
  PresentationPlan(const Lot& lot, const PlanLot& plan, const StockTimbres& stock)
      : lot_(lot), plan_(plan), stock_(stock)
  {
  }

  // The envelopes of line i grouped by identical franking: "18 enveloppes : 1 × 1,52 € ;
  // 2 enveloppes : 1 × 1,00 € + 1 × 0,60 €". Empty when none is paid.
  std::string Affranchissements(std::size_t ligneLot) const;

  // "2 enveloppes sans timbres : il manque 3,04 €", empty when every envelope is paid.
  std::string NonAffranchies() const;

  // The prices of every envelope of the batch, paid or not, in cents.
  long long PrixTotal() const;
  // The stamps the plan takes, row by row in stock order.
  std::vector<TimbresPris> TimbresUtilises() const;
  // "3 × 1,52 €, 1 × 20g prioritaire" of TimbresUtilises.
  std::string TexteTimbresUtilises() const;
  // What the plan saves against one by one: the overpayment avoided (may be negative when one
  // by one paid fewer envelopes), in cents.
  long long Economie() const { return plan_.unParUn.surplus - plan_.bilan.surplus; }
  // "Un par un (…) : …, surplus … ; économie : …", said plainly.
  std::string TexteComparaison() const;
  // "Plan optimal (prouvé)." or the proven gap and why.
  std::string TexteOptimalite() const;
  // The question asked before one decrement for the whole plan.
  std::string QuestionDiminuer() const;
  // The plan's figures below its envelopes, one text a line, as the command line, the window
  // and the printed plan show them: the total price, the stamps used, the total overpayment,
  // the envelopes left unpaid, the comparison with one by one, whether it is proven.
  std::vector<std::string> Bilan() const;
  // The batch as the journal records the plan's decrement: the envelopes paid, line by line
  // ("Lot de 22 enveloppes : 20 × Lettre France Verte 20 g + 2 × …"), their weight and price.
  EnvoiJournal EnvoiDuLot() const;

  // A stamp as shown: "1,52 €", "2,80 F", or its permanent-validity label.
  std::string Timbre(int ligneStock) const;

private:
  const Lot& lot_;
  const PlanLot& plan_;
  const StockTimbres& stock_;
};

// Takes the stamps of a plan out of the stock, row by row, and recomputes its value.
void RetirerTimbres(StockTimbres& stock, const std::vector<TimbresPris>& timbres);

// An amount in cents, rounded to the cent as the exact search rounds stamps and prices.
std::int64_t Centimes(double euros);

// Cents as the program shows euros: "3,04".
std::string TexteCentimes(long long centimes);

} // namespace oblitrix
