// SPDX-License-Identifier: GPL-3.0-or-later
// The exact search against its first version (RechercheExhaustiveReference), whose answers
// define it, on random drawers from one row to 99, quantities up to 5 or up to 200, prices up
// to 200 € (the parcels of 50, 100 and 200 € among them) and every maximum of stamps; on the
// small ones against the enumeration of every multiset as well. Wherever the first version
// answers (it gives up beyond 40 million states), the two give the same trade-offs, the same
// stamps, from the same stock rows.
//
// The suite runs a few hundred drawers; OBLITRIX_TIRAGES asks for more. The sweep of 10 000 is
// a program of its own (OBLITRIX_EQUIVALENCE_LOURDE), a test labelled "lourd" that the presets
// leave out: `ctest --test-dir build/default -L lourd`.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "solver/ForceBrute.h"
#include "solver/RechercheExhaustive.h"
#include "solver/RechercheExhaustiveReference.h"
#include "solver/StockAuHasard.h"

namespace oblitrix {
namespace {

int tirages(int parDefaut)
{
  const char* texte = std::getenv("OBLITRIX_TIRAGES");
  return texte && *texte ? std::atoi(texte) : parDefaut;
}

// The number of multisets of a drawer, to know whether they can all be enumerated.
double multiensembles(const std::vector<SorteExacte>& sortes, int maxTimbres)
{
  double produit = 1;
  for (const SorteExacte& s : sortes) {
    produit *= std::min(s.quantite, maxTimbres) + 1;
  }
  return produit;
}

struct Bilan
{
  int compares = 0;
  int replisReference = 0;
  int forceBrute = 0;
};

// One drawer of each size in turn: nothing, small enough to enumerate, then the benchmark's.
Bilan comparer(int nombre, std::uint32_t graine)
{
  std::mt19937 hasard(graine);
  const auto entre = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(hasard); };
  const std::vector<test::PermanentPossible> permanents = {{"20g vert", 1.52},
                                                           {"100g vert", 3.10},
                                                           {"20g prioritaire", 1.52},
                                                           {"20g services plus", 3.47},
                                                           {"20g internationale", 2.25}};
  RechercheExhaustive recherche;
  test::RechercheExhaustiveReference reference;
  Bilan bilan;
  for (int essai = 0; essai < nombre; ++essai) {
    int lignes = 0;
    int quantite = 0;
    std::int64_t prix = 0;
    switch (essai % 4) {
    case 0: // small: the multisets can be enumerated
      lignes = entre(1, 6);
      quantite = entre(1, 3);
      prix = entre(1, 1500);
      break;
    case 1:
      lignes = entre(1, 30);
      quantite = entre(0, 1) ? 5 : 200;
      prix = entre(1, 5000);
      break;
    default: {
      const int tailles[] = {5, 20, 50, 99};
      lignes = tailles[entre(0, 3)];
      quantite = entre(0, 1) ? 5 : 200;
      const int euros[] = {50, 100, 200};
      prix = entre(0, 2) == 0 ? euros[entre(0, 2)] * 100 : entre(1, 20000);
      break;
    }
    }
    const int maxTimbres =
        entre(RechercheExhaustive::MaxTimbresMinimum, RechercheExhaustive::MaxTimbresMaximum);
    const std::vector<SorteExacte> sortes = RechercheExhaustive::sortesDuStock(
        test::StockAuHasard(hasard, lignes, quantite, permanents));

    bool tropGrand = false;
    const std::vector<Soluce> trouve = recherche.compromis(sortes, prix, maxTimbres, &tropGrand);
    EXPECT_FALSE(tropGrand) << "essai " << essai << " : " << lignes << " lignes, prix " << prix;
    EXPECT_LE(recherche.octetsReserves(), std::size_t{16} << 20) << "essai " << essai;
    bool tropGrandReference = false;
    const std::vector<Soluce> attendu =
        reference.compromis(sortes, prix, maxTimbres, &tropGrandReference);
    if (tropGrandReference) {
      ++bilan.replisReference;
    } else {
      ++bilan.compares;
      EXPECT_EQ(test::TexteDesCompromis(trouve), test::TexteDesCompromis(attendu))
          << "essai " << essai << " : " << lignes << " lignes, prix " << prix << ", au plus "
          << maxTimbres;
    }
    if (multiensembles(sortes, maxTimbres) <= 200000) {
      ++bilan.forceBrute;
      EXPECT_EQ(test::TexteDesCompromis(trouve),
                test::TexteDesCompromis(test::CompromisParForceBrute(sortes, prix, maxTimbres)))
          << "essai " << essai << " : " << lignes << " lignes, prix " << prix << ", au plus "
          << maxTimbres;
    }
    if (::testing::Test::HasFailure()) {
      break;
    }
  }
  return bilan;
}

#ifndef OBLITRIX_EQUIVALENCE_LOURDE
TEST(RechercheExhaustiveEquivalence, MemesReponsesQueLaPremiereVersion)
{
  const Bilan bilan = comparer(tirages(240), 20261216);
  EXPECT_GT(bilan.compares, 0);
  EXPECT_GT(bilan.forceBrute, 0);
}
#else
TEST(RechercheExhaustiveEquivalence, DixMilleTiroirs)
{
  const Bilan bilan = comparer(tirages(10000), 31122026);
  std::printf("%d tiroirs comparés à la première version, %d où elle renonce, %d aussi à la "
              "force brute\n",
              bilan.compares, bilan.replisReference, bilan.forceBrute);
  EXPECT_GT(bilan.compares, bilan.replisReference);
}
#endif

} // namespace
} // namespace oblitrix
