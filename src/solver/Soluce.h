// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// One solution of the search: its stamps, kind by kind, and their totals.
namespace oblitrix {

// One kind of stamp used by a solution: a euro stamp has francs 0, a franc stamp euros 0.
struct LigneSoluce
{
  double euros = 0.0;
  double francs = 0.0;
  int nombre = 0;
  // The stock row the stamps are taken from (1 to 99), 0 when unknown. Two rows may hold the
  // same value: the detail and the decrement must act on the one the search used.
  int ligneStock = 0;

  bool operator==(const LigneSoluce&) const = default;
};

struct Soluce
{
  double Valeur = 0.0; // face value paid, never below the price
  int Nombre = 0;      // stamps
  int Categories = 0;  // kinds from which at least one stamp is taken
  std::vector<LigneSoluce> composition;
};

// The composition as the list keeps it in its hidden column: every number after one blank,
// " 1 0 2 .2 0 3" for two 1 € stamps and three 0,20 € stamps.
std::string TexteComposition(const std::vector<LigneSoluce>& composition);

// A number as the composition writes it: point, no trailing zero, no zero before the point.
std::string NombreComposition(double valeur);

} // namespace oblitrix
