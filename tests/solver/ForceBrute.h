// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "solver/RechercheExhaustive.h"
#include "solver/Soluce.h"

// The exact search's answer found the slow way, by enumerating every multiset of the stock's
// stamps: for each number of stamps, the cheapest total that pays the price, kept when it is
// below every total with fewer stamps; of equal totals, the fewest permanent-validity stamps,
// the fewest euro stamps, the fewest kinds, then, the kinds ordered largest first (stock order
// among equal values), the fewest stamps of the last kind, then of the one before, and so on.
namespace oblitrix::test {

std::vector<Soluce> CompromisParForceBrute(const std::vector<SorteExacte>& sortes,
                                           std::int64_t prix, int maxTimbres);

// The trade-offs written out whole, stamps and stock rows included, so that two lists compare
// as texts and a difference shows in the message.
std::string TexteDesCompromis(const std::vector<Soluce>& soluces);

} // namespace oblitrix::test
