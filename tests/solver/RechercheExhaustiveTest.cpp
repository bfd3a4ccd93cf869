// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "solver/ListeSoluces.h"
#include "solver/RechercheExhaustive.h"
#include "stock/StockTimbres.h"

namespace oblitrix {
namespace {

SorteExacte sorte(std::int64_t centimes, int quantite, bool ancienne = false)
{
  SorteExacte s;
  s.centimes = centimes;
  s.quantite = quantite;
  s.euros = static_cast<double>(centimes) / 100.0;
  s.ancienne = ancienne;
  return s;
}

SorteExacte aLaLigne(SorteExacte s, int ligne)
{
  s.ligneStock = ligne;
  return s;
}

// (Nombre, Valeur in cents) of each trade-off.
using Compromis = std::vector<std::pair<int, std::int64_t>>;

Compromis lignes(const std::vector<Soluce>& soluces)
{
  Compromis c;
  for (const Soluce& s : soluces) {
    c.emplace_back(s.Nombre, static_cast<std::int64_t>(s.Valeur * 100.0 + 0.5));
  }
  return c;
}

// Every multiset of the stock, enumerated.
Compromis parForceBrute(const std::vector<SorteExacte>& sortes, std::int64_t prix, int maxTimbres)
{
  std::vector<std::int64_t> meilleur(static_cast<std::size_t>(maxTimbres) + 1,
                                     std::numeric_limits<std::int64_t>::max());
  std::function<void(std::size_t, int, std::int64_t)> parcourir = [&](std::size_t i, int nombre,
                                                                      std::int64_t total) {
    if (nombre > maxTimbres) {
      return;
    }
    if (i == sortes.size()) {
      if (nombre > 0 && total >= prix) {
        auto& m = meilleur[static_cast<std::size_t>(nombre)];
        m = std::min(m, total);
      }
      return;
    }
    for (int q = 0; q <= sortes[i].quantite; ++q) {
      parcourir(i + 1, nombre + q, total + q * sortes[i].centimes);
    }
  };
  parcourir(0, 0, 0);
  Compromis c;
  std::int64_t avant = std::numeric_limits<std::int64_t>::max();
  for (int k = 1; k <= maxTimbres; ++k) {
    const std::int64_t m = meilleur[static_cast<std::size_t>(k)];
    if (m < avant) {
      c.emplace_back(k, m);
      avant = m;
    }
  }
  return c;
}

TEST(RechercheExhaustive, EgaleLaForceBrute)
{
  std::mt19937 hasard(10);
  RechercheExhaustive recherche;
  for (int essai = 0; essai < 3000; ++essai) {
    std::vector<SorteExacte> sortes;
    const int n = std::uniform_int_distribution<int>(1, 6)(hasard);
    for (int i = 0; i < n; ++i) {
      sortes.push_back(sorte(std::uniform_int_distribution<int>(1, 300)(hasard),
                             std::uniform_int_distribution<int>(0, 5)(hasard)));
    }
    const std::int64_t prix = std::uniform_int_distribution<int>(1, 1200)(hasard);
    const int maxTimbres = std::uniform_int_distribution<int>(1, 20)(hasard);
    const std::vector<Soluce> trouve = recherche.compromis(sortes, prix, maxTimbres);
    ASSERT_EQ(lignes(trouve), parForceBrute(sortes, prix, maxTimbres)) << "essai " << essai;
    for (const Soluce& s : trouve) {
      // The composition adds up to the row it stands for.
      int nombre = 0;
      double total = 0;
      for (const LigneSoluce& l : s.composition) {
        nombre += l.nombre;
        total += l.euros * l.nombre;
      }
      ASSERT_EQ(nombre, s.Nombre);
      ASSERT_NEAR(total, s.Valeur, 1e-9);
      ASSERT_EQ(s.Categories, static_cast<int>(s.composition.size()));
    }
  }
}

std::vector<ListeSoluces::Ligne>
rechercherDansLeStock(const std::vector<StockTimbres::Ligne>& lignesStock, double prix,
                      int maxTimbres = 6)
{
  StockTimbres stock;
  int r = 1;
  for (const auto& l : lignesStock) {
    stock.definirLigne(r++, l);
  }
  ListeSoluces liste;
  RechercheExhaustive recherche;
  EXPECT_TRUE(recherche.rechercher(prix, stock, maxTimbres, liste));
  std::vector<ListeSoluces::Ligne> resultat;
  for (int i = 1; i < liste.nombreLignes(); ++i) {
    resultat.push_back(
        {liste.cellule(i, 0), liste.cellule(i, 1), liste.cellule(i, 2), liste.cellule(i, 3)});
  }
  return resultat;
}

TEST(RechercheExhaustive, CeQueLesPassesGloutonnesManquent)
{
  struct Cas
  {
    const char* nom;
    std::vector<StockTimbres::Ligne> stock;
    double prix;
    int maxTimbres;
    std::vector<ListeSoluces::Ligne> attendu;
  };
  const std::vector<Cas> cas = {
      {"un grand timbre seul",
       {{"2,00", "", "1", ""}, {"0,10", "", "1", ""}},
       1.00,
       6,
       {{"2,00", "1", "1", " 2 0 1"}}},
      {"prix exact en sautant la plus grande sorte",
       {{"0,50", "", "3", ""}, {"0,30", "", "5", ""}},
       0.90,
       6,
       {{"1,00", "2", "1", " .5 0 2"}, {"0,90", "3", "1", " .3 0 3"}}},
      {"limite du nombre de timbres",
       {{"0,50", "", "3", ""}, {"0,30", "", "5", ""}},
       0.90,
       2,
       {{"1,00", "2", "1", " .5 0 2"}}},
      {"egalite : moins de sortes",
       {{"0,40", "", "2", ""}, {"0,30", "", "1", ""}, {"0,50", "", "1", ""}},
       0.80,
       6,
       {{"0,80", "2", "1", " .4 0 2"}}},
      {"egalite : les timbres anciens d'abord",
       {{"0,60", "", "2", ""}, {"0,60", "", "2", "20g prioritaire"}},
       1.20,
       6,
       {{"1,20", "2", "1", " .6 0 2"}}},
      {"francs comptes au centime",
       {{"", "1", "10", ""}, {"0,50", "", "4", ""}},
       0.60,
       6,
       {{"0,65", "2", "2", " .5 0 1 0 1 1"}, {"0,60", "4", "1", " 0 1 4"}}},
      {"rien ne suffit", {{"0,10", "", "3", ""}}, 1.00, 20, {}},
      {"stock vide", {}, 1.00, 6, {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(rechercherDansLeStock(c.stock, c.prix, c.maxTimbres), c.attendu);
  }
}

TEST(RechercheExhaustive, EgalitesDeTotalEtDeNombre)
{
  RechercheExhaustive recherche;
  SorteExacte francs = sorte(60, 2, true);
  francs.euros = 0;
  francs.francs = 3.94;

  struct Cas
  {
    const char* nom;
    std::vector<SorteExacte> sortes;
    std::int64_t prix;
    std::vector<LigneSoluce> composition;
  };
  const std::vector<Cas> cas = {
      // 0,40 × 3 or 0,60 + 0,30 × 2 (old): fewer kinds first.
      {"moins de sortes", {sorte(60, 1), sorte(40, 3), sorte(30, 2, true)}, 120, {{0.4, 0, 3}}},
      // Two kinds either way: the one with an old stamp. The rows tell the kinds apart: any two
      // of them pay, only the old one must be among them.
      {"un ancien de plus",
       {aLaLigne(sorte(60, 1), 1), aLaLigne(sorte(60, 1), 2), aLaLigne(sorte(60, 1, true), 3),
        aLaLigne(sorte(60, 1), 4)},
       120,
       {{0.6, 0, 1, 1}, {0.6, 0, 1, 3}}},
      {"francs avant euros", {sorte(60, 2), francs}, 120, {{0, 3.94, 2}}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const auto soluces = recherche.compromis(c.sortes, c.prix, 6);
    ASSERT_FALSE(soluces.empty());
    EXPECT_EQ(soluces.back().composition, c.composition);
  }
}

// Two rows of the same value: the search takes the one with a permanent label, whichever
// row it sits on, though the list's visible cells read the same either way.
TEST(RechercheExhaustive, LesTimbresAnciensDAbordQuelleQueSoitLaLigne)
{
  struct Cas
  {
    const char* nom;
    std::vector<StockTimbres::Ligne> stock;
    int ligneAncienne;
  };
  const std::vector<Cas> cas = {
      {"ancien en second", {{"0,60", "", "2", ""}, {"0,60", "", "2", "20g prioritaire"}}, 2},
      {"ancien en premier", {{"0,60", "", "2", "20g prioritaire"}, {"0,60", "", "2", ""}}, 1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    StockTimbres stock;
    int r = 1;
    for (const auto& l : c.stock) {
      stock.definirLigne(r++, l);
    }
    ListeSoluces liste;
    RechercheExhaustive recherche;
    ASSERT_TRUE(recherche.rechercher(1.20, stock, 6, liste));
    ASSERT_EQ(liste.nombreLignes(), 2);
    EXPECT_EQ(liste.composition(1), (std::vector<LigneSoluce>{{0.6, 0, 2, c.ligneAncienne}}));
  }
}

TEST(RechercheExhaustive, PrixTropEleveSignale)
{
  StockTimbres stock;
  for (int r = 1; r <= 99; ++r) {
    stock.definirLigne(r, {std::to_string(r) + ",00", "", "20", ""});
  }
  ListeSoluces liste;
  RechercheExhaustive recherche;
  EXPECT_FALSE(recherche.rechercher(100000.0, stock, 20, liste));
  EXPECT_FALSE(liste.contientSolution());
}

} // namespace
} // namespace oblitrix
