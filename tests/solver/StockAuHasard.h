// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <random>
#include <string>
#include <vector>

#include "stock/StockTimbres.h"

// Random drawers for the exact search's checks and benchmarks: rows of euro stamps (common
// postage values, any value from a cent to 25 €, a few large ones), franc stamps and
// permanent-validity stamps, values often repeated from row to row.
namespace oblitrix::test {

// A permanent-validity kind that a drawer may hold, with its value today.
struct PermanentPossible
{
  std::string libelle;
  double valeur = 0.0;
};

// `lignes` filled rows (1 to 99), quantities from 1 to quantiteMaximum.
StockTimbres StockAuHasard(std::mt19937& hasard, int lignes, int quantiteMaximum,
                           const std::vector<PermanentPossible>& permanents);

} // namespace oblitrix::test
