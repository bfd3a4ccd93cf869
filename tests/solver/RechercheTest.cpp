// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "base/Nombres.h"
#include "solver/ListeSoluces.h"
#include "solver/Recherche.h"
#include "stock/StockTimbres.h"

namespace oblitrix {
namespace {

struct LigneStock
{
  std::string euros;
  std::string francs;
  std::string quantite;
};

StockTimbres stockDe(const std::vector<LigneStock>& lignes)
{
  StockTimbres stock;
  int r = 1;
  for (const LigneStock& l : lignes) {
    stock.definirLigne(r++, {l.euros, l.francs, l.quantite, ""});
  }
  return stock;
}

std::vector<ListeSoluces::Ligne> lignesDe(const ListeSoluces& liste)
{
  std::vector<ListeSoluces::Ligne> lignes;
  for (int r = 1; r < liste.nombreLignes(); ++r) {
    lignes.push_back(
        {liste.cellule(r, 0), liste.cellule(r, 1), liste.cellule(r, 2), liste.cellule(r, 3)});
  }
  return lignes;
}

struct CasRecherche
{
  const char* nom;
  std::vector<LigneStock> stock;
  double prix;
  std::vector<ListeSoluces::Ligne> attendu;
};

TEST(Recherche, ExemplesDesPassesGloutonnes)
{
  const std::vector<LigneStock> troisSortes = {
      {"1,00", "", "2"}, {"0,50", "", "3"}, {"0,20", "", "5"}};
  const std::vector<CasRecherche> cas = {
      {"prix atteint exactement",
       troisSortes,
       1.40,
       {{"1,40", "3", "2", " 1 0 1 .2 0 2"}, {"1,40", "4", "2", " .5 0 2 .2 0 2"}}},
      {"plus petite sorte arrondie au-dessus",
       troisSortes,
       1.45,
       {{"1,60", "4", "2", " 1 0 1 .2 0 3"}, {"1,60", "5", "2", " .5 0 2 .2 0 3"}}},
      {"quantite limitee puis depassement",
       {{"0.58", "", "10"}, {"1", "", "1"}},
       2.30,
       {{"2,74", "4", "2", " 1 0 1 .58 0 3"}, {"2,32", "4", "1", " .58 0 4"}}},
      {"timbre en francs",
       {{"0,50", "", "4"}, {"", "1", "10"}, {"0,01", "", "20"}},
       0.58,
       {{"0,58", "9", "2", " .5 0 1 .01 0 8"}, {"0,58", "15", "2", " 0 1 3 .01 0 12"}}},
      {"une seule sorte", {{"0,20", "", "10"}}, 0.90, {{"1,00", "5", "1", " .2 0 5"}}},
      {"une seule sorte insuffisante", {{"0,20", "", "3"}}, 0.90, {}},
      {"le grand timbre ne rentre jamais", {{"2,00", "", "1"}, {"0,10", "", "1"}}, 1.00, {}},
      {"voisins identiques fusionnes",
       {{"2,00", "", "5"}, {"0,50", "", "3"}},
       1.00,
       {{"1,00", "2", "1", " .5 0 2"}}},
      {"lignes sans valeur ou sans quantite ignorees",
       {{"0,50", "", "0"}, {"", "", "7"}, {"abc", "", "3"}, {"0,50", "", "2"}},
       1.00,
       {{"1,00", "2", "1", " .5 0 2"}}},
      {"quantite negative ignoree",
       {{"1,00", "", "-2"}, {"0,50", "", "2"}},
       1.00,
       {{"1,00", "2", "1", " .5 0 2"}}},
      {"quantite arrondie au pair",
       {{"1,00", "", "0.5"}, {"0,50", "", "2.5"}},
       1.00,
       {{"1,00", "2", "1", " .5 0 2"}}},
      {"stock vide", {}, 1.00, {}},
      {"prix negatif d'un tarif errone", troisSortes, -1.00, {}},
      // A row the stock refuses (a negative value) is no stamp kind.
      {"timbre de valeur negative d'un stock errone",
       {{"1,00", "", "2"}, {"-0,50", "", "2"}},
       -1.00,
       {}},
  };
  for (const CasRecherche& c : cas) {
    SCOPED_TRACE(c.nom);
    const StockTimbres stock = stockDe(c.stock);
    ListeSoluces liste;
    Recherche recherche(1);
    recherche.methode2(c.prix, stock, liste);
    EXPECT_EQ(lignesDe(liste), c.attendu);
    EXPECT_EQ(liste.entete(0), "Valeur");
    EXPECT_EQ(liste.entete(2), "Catégories");
  }
}

// Each entry of a solution names the stock row its stamps come from, blank rows and the
// sort of the kinds notwithstanding.
TEST(Recherche, ChaqueEntreeConnaitSaLigneDuStock)
{
  StockTimbres stock;
  stock.definirLigne(2, {"0,20", "", "5", ""});
  stock.definirLigne(5, {"1,00", "", "2", ""});
  stock.definirLigne(9, {"", "3,28", "3", ""}); // 0,50 in francs
  ListeSoluces liste;
  Recherche recherche(7);
  recherche.methode2(1.40, stock, liste);
  ASSERT_TRUE(liste.contientSolution());
  for (int r = 1; r < liste.nombreLignes(); ++r) {
    for (const LigneSoluce& entree : liste.composition(r)) {
      const int attendue = entree.francs != 0 ? 9 : entree.euros == 1.0 ? 5 : 2;
      EXPECT_EQ(entree.ligneStock, attendue) << liste.cellule(r, 3);
    }
  }
}

TEST(Recherche, QuantiteBorneeA32767)
{
  const StockTimbres stock = stockDe({{"0,01", "", "99999"}});
  Recherche recherche;
  recherche.construireCategories(stock);
  ASSERT_EQ(recherche.categories().size(), 1u);
  EXPECT_EQ(recherche.categories()[0].quantite, 32767);

  ListeSoluces liste;
  recherche.methode2(400.0, stock, liste);
  EXPECT_FALSE(liste.contientSolution()); // 327,67 € at most
}

TEST(Recherche, TritableauRangeDuPlusGrandAuPlusPetit)
{
  std::mt19937 hasard(7);
  for (int essai = 0; essai < 200; ++essai) {
    Recherche recherche(static_cast<std::uint32_t>(essai));
    std::uniform_int_distribution<int> taille(0, 40);
    std::uniform_int_distribution<int> centimes(1, 30); // many equal values
    const int n = taille(hasard);
    for (int i = 0; i < n; ++i) {
      recherche.categories().push_back({centimes(hasard) / 100.0, static_cast<std::int16_t>(i), 0});
    }
    TableauCategories avant = recherche.categories();
    recherche.tritableau(0, n - 1);
    const TableauCategories& apres = recherche.categories();
    ASSERT_TRUE(std::is_sorted(apres.begin(), apres.end(),
                               [](const auto& a, const auto& b) { return a.valeur > b.valeur; }));
    // A permutation: every entry moved whole.
    auto cle = [](const CategorieTimbre& c) { return c.quantite; };
    std::vector<int> a, b;
    std::transform(avant.begin(), avant.end(), std::back_inserter(a), cle);
    std::transform(apres.begin(), apres.end(), std::back_inserter(b), cle);
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    ASSERT_EQ(a, b);
  }
}

// Kinds of equal value come out in the order the seed draws: the same seed gives the same
// stock rows at every run, even on a search already used; another seed may give others.
TEST(Recherche, LaGraineRendLOrdreDesEgauxReproductible)
{
  StockTimbres stock;
  for (int r = 1; r <= 8; ++r) {
    stock.definirLigne(r, {"0,50", "", "1", ""});
  }
  auto lignesPrises = [&](Recherche& recherche) {
    ListeSoluces liste;
    recherche.methode2(1.00, stock, liste);
    std::vector<int> lignes;
    for (int r = 1; r < liste.nombreLignes(); ++r) {
      for (const LigneSoluce& entree : liste.composition(r)) {
        lignes.push_back(entree.ligneStock);
      }
    }
    return lignes;
  };
  std::vector<std::vector<int>> parGraine;
  for (std::uint32_t graine = 1; graine <= 10; ++graine) {
    Recherche recherche(graine);
    const std::vector<int> premiere = lignesPrises(recherche);
    ASSERT_FALSE(premiere.empty());
    EXPECT_EQ(lignesPrises(recherche), premiere) << "graine " << graine;
    Recherche autre(graine);
    EXPECT_EQ(lignesPrises(autre), premiere) << "graine " << graine;
    parGraine.push_back(premiere);
  }
  std::sort(parGraine.begin(), parGraine.end());
  EXPECT_GT(std::unique(parGraine.begin(), parGraine.end()) - parGraine.begin(), 1)
      << "every seed gives the same order";
}

// What every solution of any stock must satisfy, whatever order the passes take.
TEST(Recherche, ChaqueSolutionPaieLePrixAvecLeStock)
{
  std::mt19937 hasard(2026);
  for (int essai = 0; essai < 500; ++essai) {
    const int n = std::uniform_int_distribution<int>(1, 12)(hasard);
    StockTimbres stock;
    std::vector<int> quantites(100, 0);
    for (int r = 1; r <= n; ++r) {
      const int q = std::uniform_int_distribution<int>(0, 12)(hasard);
      quantites[static_cast<std::size_t>(r)] = q;
      const std::string montant =
          FormatDeuxDecimales(std::uniform_int_distribution<int>(1, 500)(hasard) / 100.0);
      stock.definirLigne(r, {montant, "", std::to_string(q), ""});
    }
    const double prix = std::uniform_int_distribution<int>(1, 1500)(hasard) / 100.0;
    ListeSoluces liste;
    Recherche recherche;
    recherche.methode2(prix, stock, liste);
    SCOPED_TRACE("essai " + std::to_string(essai));
    // At most one solution per pass, one pass per kind.
    ASSERT_LE(liste.nombreLignes() - 1, n);
    for (int r = 1; r < liste.nombreLignes(); ++r) {
      const std::vector<LigneSoluce>& composition = liste.composition(r);
      int nombre = 0;
      double total = 0;
      std::vector<int> lignes;
      for (const LigneSoluce& entree : composition) {
        ASSERT_GT(entree.nombre, 0);
        ASSERT_LE(entree.nombre, quantites[static_cast<std::size_t>(entree.ligneStock)]);
        nombre += entree.nombre;
        total += entree.euros * entree.nombre;
        lignes.push_back(entree.ligneStock);
      }
      std::sort(lignes.begin(), lignes.end());
      ASSERT_EQ(std::adjacent_find(lignes.begin(), lignes.end()), lignes.end());
      ASSERT_EQ(liste.cellule(r, 0), FormatDeuxDecimales(total));
      ASSERT_GE(ArrondiDeuxDecimalesPair(total), prix);
      ASSERT_EQ(liste.cellule(r, 1), std::to_string(nombre));
      ASSERT_EQ(liste.cellule(r, 2), std::to_string(composition.size()));
      ASSERT_EQ(liste.cellule(r, 3), TexteComposition(composition));
      if (r > 1) {
        ASSERT_NE(lignesDe(liste)[static_cast<std::size_t>(r - 1)],
                  lignesDe(liste)[static_cast<std::size_t>(r - 2)]);
      }
    }
  }
}

} // namespace
} // namespace oblitrix
