#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "solver/ListeSoluces.h"
#include "solver/Recherche.h"
#include "stock/StockTimbres.h"
#include "tariffs/Nombres.h"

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
    lignes.push_back({liste.cellule(r, 0), liste.cellule(r, 1), liste.cellule(r, 2),
                      liste.cellule(r, 3)});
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
  const std::vector<LigneStock> troisSortes = {{"1,00", "", "2"}, {"0,50", "", "3"},
                                               {"0,20", "", "5"}};
  const std::vector<CasRecherche> cas = {
    {"prix atteint exactement", troisSortes, 1.40,
     {{"1,40", "3", "2", " 1 0 1 .2 0 2"}, {"1,40", "4", "2", " .5 0 2 .2 0 2"}}},
    {"plus petite sorte arrondie au-dessus", troisSortes, 1.45,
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
    {"quantite negative ignoree", {{"1,00", "", "-2"}, {"0,50", "", "2"}}, 1.00,
     {{"1,00", "2", "1", " .5 0 2"}}},
    {"quantite arrondie au pair", {{"1,00", "", "0.5"}, {"0,50", "", "2.5"}}, 1.00,
     {{"1,00", "2", "1", " .5 0 2"}}},
    {"stock vide", {}, 1.00, {}},
    {"prix negatif d'un tarif errone", troisSortes, -1.00, {}},
    {"timbre de valeur negative d'un stock errone", {{"1,00", "", "2"}, {"-0,50", "", "2"}},
     -1.00,
     {{"-1,00", "2", "1", " -.5 0 2"}}},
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
  const StockTimbres stock = stockDe({{"0,01", "", "100000"}});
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

TEST(Recherche, LaGraineRendLOrdreDesEgauxReproductible)
{
  auto ordre = [](std::uint32_t graine) {
    Recherche recherche(graine);
    for (int i = 0; i < 30; ++i) {
      recherche.categories().push_back({0.5, static_cast<std::int16_t>(i), 0});
    }
    recherche.tritableau(0, 29);
    std::vector<int> q;
    for (const auto& c : recherche.categories()) {
      q.push_back(c.quantite);
    }
    return q;
  };
  EXPECT_EQ(ordre(42), ordre(42));
}

// The passes written again in the plainest way, for kinds of distinct values.
std::vector<ListeSoluces::Ligne> passesDeReference(const std::vector<LigneStock>& stock, double prix)
{
  struct Sorte
  {
    double valeur;
    double francs;
    double quantite;
  };
  std::vector<Sorte> sortes;
  for (const LigneStock& l : stock) {
    const double e = ValeurNumerique(l.euros);
    const double f = ValeurNumerique(l.francs);
    const double q = std::nearbyint(ValeurNumerique(l.quantite));
    if ((e != 0 || f != 0) && q > 0) {
      sortes.push_back({e + f / 6.55957, f, std::min(q, 32767.0)});
    }
  }
  std::sort(sortes.begin(), sortes.end(),
            [](const Sorte& a, const Sorte& b) { return a.valeur > b.valeur; });
  std::vector<ListeSoluces::Ligne> lignes;
  const std::size_t n = sortes.size();
  for (std::size_t j = 0; j < n; ++j) {
    double reste = prix;
    int nombre = 0;
    int categories = 0;
    std::string texte;
    for (std::size_t k = 0; k < n && reste != 0; ++k) {
      const std::size_t d = (j + k) % n;
      double pris = std::floor(reste / sortes[d].valeur + (d == n - 1 ? 0.99 : 0.001));
      if (pris <= 0) {
        continue;
      }
      pris = std::min(pris, sortes[d].quantite);
      reste = ArrondiDeuxDecimalesPair(reste - pris * sortes[d].valeur);
      nombre += static_cast<int>(pris);
      ++categories;
      const double e = sortes[d].francs != 0 ? 0 : sortes[d].valeur;
      for (double x : {e, sortes[d].francs, pris}) {
        std::string s = TexteDecimal(x, '.');
        if (s.rfind("0.", 0) == 0) {
          s.erase(0, 1);
        }
        texte += " " + s;
      }
    }
    if (reste <= 0 && nombre > 0) {
      ListeSoluces::Ligne ligne{FormatDeuxDecimales(prix - reste), std::to_string(nombre),
                                std::to_string(categories), texte};
      if (lignes.empty() || lignes.back() != ligne) {
        lignes.push_back(ligne);
      }
    }
  }
  return lignes;
}

TEST(Recherche, ProprieteEgaleAUneReecritureDesPasses)
{
  std::mt19937 hasard(2026);
  for (int essai = 0; essai < 500; ++essai) {
    std::uniform_int_distribution<int> tailles(1, 12);
    std::uniform_int_distribution<int> centimes(1, 500);
    std::uniform_int_distribution<int> quantites(0, 12);
    std::uniform_int_distribution<int> francs(0, 5);
    std::vector<int> valeursVues;
    std::vector<LigneStock> stock;
    const int n = tailles(hasard);
    while (static_cast<int>(stock.size()) < n) {
      const int c = centimes(hasard);
      if (std::find(valeursVues.begin(), valeursVues.end(), c) != valeursVues.end()) {
        continue;
      }
      valeursVues.push_back(c);
      const std::string montant = FormatDeuxDecimales(c / 100.0);
      // Now and then a franc stamp, whose converted value stays distinct from the others.
      if (francs(hasard) == 0) {
        stock.push_back({"", montant, std::to_string(quantites(hasard))});
      } else {
        stock.push_back({montant, "", std::to_string(quantites(hasard))});
      }
    }
    const double prix = std::uniform_int_distribution<int>(1, 1500)(hasard) / 100.0;
    const StockTimbres s = stockDe(stock);
    ListeSoluces liste;
    Recherche recherche;
    recherche.methode2(prix, s, liste);
    ASSERT_EQ(lignesDe(liste), passesDeReference(stock, prix)) << "essai " << essai;
  }
}

} // namespace
} // namespace oblitrix
