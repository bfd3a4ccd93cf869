// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "solver/CouchesExactes.h"

namespace oblitrix {
namespace {

// Kinds largest first, all below the price, with costs of every nature.
std::vector<GenreExact> genresAuHasard(std::mt19937& hasard, std::int64_t prix, int maxTimbres)
{
  const auto entre = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(hasard); };
  std::vector<GenreExact> genres(static_cast<std::size_t>(entre(3, 40)));
  const CoutCombinaison couts[] = {0, 21, 441};
  for (GenreExact& g : genres) {
    g.centimes = entre(1, static_cast<int>(std::min<std::int64_t>(prix - 1, 700)));
    g.quantite = entre(1, maxTimbres + 2);
    g.parTimbre = couts[entre(0, 2)];
  }
  std::stable_sort(genres.begin(), genres.end(), [](const GenreExact& a, const GenreExact& b) {
    return a.centimes > b.centimes;
  });
  return genres;
}

// With too little memory to keep its layers, the table computes them again on the way back,
// all at once or stretch by stretch: the answers do not change.
TEST(CouchesExactes, MemesReponsesQuandLaMemoireManque)
{
  struct Cas
  {
    const char* nom;
    MemoireCouches memoire;
    bool parEtapes;
  };
  const std::vector<Cas> cas = {
      {"couches recalculees d'un coup", {60000, 2000, 20000}, false},
      {"couches recalculees par etapes", {9000, 2500, 3000}, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    std::mt19937 hasard(41);
    CouchesExactes large;
    CouchesExactes etroite(c.memoire);
    int comparees = 0;
    int reprises = 0;
    for (int essai = 0; essai < 300; ++essai) {
      const std::int64_t prix = std::uniform_int_distribution<int>(300, 3000)(hasard);
      const int maxTimbres = std::uniform_int_distribution<int>(2, 20)(hasard);
      const std::vector<GenreExact> genres = genresAuHasard(hasard, prix, maxTimbres);
      const std::int64_t plafond = std::uniform_int_distribution<int>(0, 3)(hasard) == 0
                                       ? prix + std::uniform_int_distribution<int>(1, 200)(hasard)
                                       : std::numeric_limits<std::int64_t>::max();
      std::vector<CompromisExact> attendu;
      std::vector<CompromisExact> trouve;
      ASSERT_TRUE(large.calculer(genres, prix, maxTimbres, plafond, attendu));
      ASSERT_EQ(large.reprises().couches, 0);
      if (!etroite.calculer(genres, prix, maxTimbres, plafond, trouve)) {
        continue; // one layer alone beyond its memory
      }
      ++comparees;
      reprises += c.parEtapes ? etroite.reprises().etapes : etroite.reprises().couches;
      EXPECT_LE(etroite.octetsAuPlusHaut(), c.memoire.pile * 2 + c.memoire.parCouche * 2);
      ASSERT_EQ(trouve.size(), attendu.size()) << "essai " << essai;
      for (std::size_t j = 0; j < trouve.size(); ++j) {
        EXPECT_EQ(trouve[j].nombre, attendu[j].nombre) << "essai " << essai;
        EXPECT_EQ(trouve[j].total, attendu[j].total) << "essai " << essai;
        EXPECT_EQ(trouve[j].pris, attendu[j].pris) << "essai " << essai;
      }
    }
    EXPECT_GT(comparees, 100);
    EXPECT_GT(reprises, 20);
  }
}

} // namespace
} // namespace oblitrix
