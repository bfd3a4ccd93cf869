// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "solver/RechercheExhaustive.h"
#include "solver/Soluce.h"

// The exact search as it was first written, kept to check the program's own against it: one
// table over every total below the price plus the largest stamp, for every count and every
// kind, walked back from the cheapest total of each count. Its answers are the definition of
// the program's (the same trade-offs, the same ties); its memory grows with the price, so it
// gives up beyond EtatsMaximum states.
namespace oblitrix::test {

class RechercheExhaustiveReference
{
public:
  std::vector<Soluce> compromis(const std::vector<SorteExacte>& sortes, std::int64_t prix,
                                int maxTimbres, bool* tropGrand = nullptr);

  // The memory its tables hold, in bytes.
  std::size_t octetsReserves() const
  {
    return (capaciteCouches_ + suite_.capacity() + suffixe_.capacity()) * sizeof(std::uint16_t);
  }

private:
  std::unique_ptr<std::uint16_t[]> couches_; // best cost by kinds taken, count and total
  std::size_t capaciteCouches_ = 0;
  std::vector<std::uint16_t> suite_;   // best cost of a run of one kind, by count and total
  std::vector<std::uint16_t> suffixe_; // the same from the end of a block of counts
};

} // namespace oblitrix::test
