// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "base/Nombres.h"
#include "solver/ForceBrute.h"
#include "solver/ListeSoluces.h"
#include "solver/RechercheExhaustive.h"
#include "solver/RechercheExhaustiveReference.h"
#include "stock/StockTimbres.h"

namespace oblitrix {
namespace {

SorteExacte sorte(std::int64_t centimes, int quantite, NatureTimbre nature = NatureTimbre::Euros)
{
  SorteExacte s;
  s.centimes = centimes;
  s.quantite = quantite;
  s.nature = nature;
  if (nature == NatureTimbre::Francs) {
    s.francs = static_cast<double>(centimes) / 100.0 * FrancsParEuro;
  } else {
    s.euros = static_cast<double>(centimes) / 100.0;
  }
  return s;
}

constexpr NatureTimbre Francs = NatureTimbre::Francs;
constexpr NatureTimbre Permanent = NatureTimbre::Permanent;

SorteExacte aLaLigne(SorteExacte s, int ligne)
{
  s.ligneStock = ligne;
  return s;
}

// Random kinds: values from a few cents to a few euros, often equal, of every nature.
std::vector<SorteExacte> sortesAuHasard(std::mt19937& hasard, int nombreMaximum,
                                        int quantiteMaximum)
{
  const auto entre = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(hasard); };
  std::vector<SorteExacte> sortes;
  const int n = entre(1, nombreMaximum);
  for (int i = 0; i < n; ++i) {
    const int centimes = entre(0, 2) == 0 ? 20 * entre(1, 6) : entre(1, 300);
    const NatureTimbre nature = static_cast<NatureTimbre>(entre(0, 2));
    sortes.push_back(aLaLigne(sorte(centimes, entre(0, quantiteMaximum), nature), i + 1));
  }
  return sortes;
}

TEST(RechercheExhaustive, EgaleLaForceBrute)
{
  std::mt19937 hasard(10);
  RechercheExhaustive recherche;
  for (int essai = 0; essai < 3000; ++essai) {
    const std::vector<SorteExacte> sortes = sortesAuHasard(hasard, 6, 5);
    const std::int64_t prix = std::uniform_int_distribution<int>(1, 1200)(hasard);
    const int maxTimbres = std::uniform_int_distribution<int>(1, 20)(hasard);
    const std::vector<Soluce> trouve = recherche.compromis(sortes, prix, maxTimbres);
    ASSERT_EQ(test::TexteDesCompromis(trouve),
              test::TexteDesCompromis(test::CompromisParForceBrute(sortes, prix, maxTimbres)))
        << "essai " << essai << ", prix " << prix << ", au plus " << maxTimbres;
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
      {"egalite : les timbres a validite permanente en dernier",
       {{"0,60", "", "2", "20g prioritaire"}, {"0,60", "", "2", ""}},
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
  const auto entree = [](const SorteExacte& s, int nombre) {
    return LigneSoluce{s.euros, s.francs, nombre, s.ligneStock};
  };
  const SorteExacte f60 = aLaLigne(sorte(60, 2, Francs), 1);
  const SorteExacte e60 = aLaLigne(sorte(60, 2), 2);
  const SorteExacte p60 = aLaLigne(sorte(60, 2, Permanent), 3);
  const SorteExacte e40 = aLaLigne(sorte(40, 3), 4);
  const SorteExacte f30 = aLaLigne(sorte(30, 2, Francs), 5);

  struct Cas
  {
    const char* nom;
    std::vector<SorteExacte> sortes;
    std::vector<LigneSoluce> composition; // of the last trade-off, for 1,20 €
  };
  const std::vector<Cas> cas = {
      {"francs avant euros", {e60, f60}, {entree(f60, 2)}},
      {"euros avant permanents", {p60, e60}, {entree(e60, 2)}},
      {"francs avant permanents", {p60, f60}, {entree(f60, 2)}},
      // 0,70 F + 0,50 V or 0,60 € × 2: keeping the permanent stamp comes before spending francs.
      {"un permanent de moins avant un franc de plus",
       {aLaLigne(sorte(70, 1, Francs), 1), e60, aLaLigne(sorte(50, 1, Permanent), 3)},
       {entree(e60, 2)}},
      // 0,40 € × 3 or 0,60 € + 0,30 F × 2: one euro stamp instead of three, though two kinds.
      {"les francs avant le nombre de sortes", {aLaLigne(sorte(60, 1), 2), e40, f30}, {}},
      // 0,40 € × 3 or 0,60 € + 0,30 € × 2: one kind. With 0,30 V, no permanent stamp either.
      {"moins de sortes",
       {aLaLigne(sorte(60, 1), 2), e40, aLaLigne(sorte(30, 2), 6)},
       {entree(e40, 3)}},
      // Same value, same nature: the first row, by order of the kinds.
      {"la premiere ligne",
       {aLaLigne(sorte(60, 1), 7), aLaLigne(sorte(60, 1), 8), aLaLigne(sorte(60, 1), 9)},
       {LigneSoluce{0.6, 0, 1, 7}, LigneSoluce{0.6, 0, 1, 8}}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const auto soluces = recherche.compromis(c.sortes, 120, 3);
    ASSERT_FALSE(soluces.empty());
    std::vector<LigneSoluce> attendu = c.composition;
    if (attendu.empty()) {
      attendu = {LigneSoluce{0.6, 0, 1, 2}, entree(f30, 2)};
    }
    EXPECT_EQ(soluces.back().composition, attendu);
  }
}

// Rows of the same value: the search takes the franc stamp, then the euro stamp, and the one
// with a permanent label last, whichever row each sits on, though the list's visible cells
// read the same either way.
TEST(RechercheExhaustive, LesPermanentsEnDernierQuelleQueSoitLaLigne)
{
  struct Cas
  {
    const char* nom;
    std::vector<StockTimbres::Ligne> stock;
    int ligneChoisie;
  };
  const std::vector<Cas> cas = {
      {"permanent en premier", {{"0,60", "", "2", "20g vert"}, {"0,60", "", "2", ""}}, 2},
      {"permanent en second", {{"0,60", "", "2", ""}, {"0,60", "", "2", "20g vert"}}, 1},
      {"francs en second", {{"0,60", "", "2", ""}, {"", "3,94", "2", ""}}, 2},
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
    ASSERT_EQ(liste.composition(1).size(), 1u);
    EXPECT_EQ(liste.composition(1)[0].ligneStock, c.ligneChoisie);
    EXPECT_EQ(liste.composition(1)[0].nombre, 2);
  }
}

// The answers kept from one key to the next are for the drawer as it was: after any change of
// what the search reads (a stamp revalued by new tariffs, a quantity, a row emptied or set aside,
// moved, labelled permanent, a kind added, the maximum of stamps), the same price is answered
// for the new drawer, as a search that never met the old one answers it.
TEST(RechercheExhaustive, LesReponsesGardeesSuiventLeTiroir)
{
  const std::vector<SorteExacte> tiroir = {aLaLigne(sorte(152, 2, Permanent), 1),
                                           aLaLigne(sorte(100, 3), 2), aLaLigne(sorte(50, 4), 3),
                                           aLaLigne(sorte(20, 5, Francs), 4)};
  struct Cas
  {
    const char* nom;
    std::vector<SorteExacte> apres;
    int maxTimbres = 6;
  };
  std::vector<Cas> cas;
  const auto changer = [&](const char* nom, auto&& changement, int maxTimbres = 6) {
    std::vector<SorteExacte> apres = tiroir;
    changement(apres);
    cas.push_back({nom, apres, maxTimbres});
  };
  changer("timbre permanent revalorise par les tarifs", [](auto& s) { s[0].centimes = 158; });
  changer("quantite diminuee", [](auto& s) { s[1].quantite = 2; });
  changer("ligne videe ou mise a garder", [](auto& s) { s.erase(s.begin() + 1); });
  changer("ligne deplacee", [](auto& s) { s[1].ligneStock = 7; });
  changer("libelle permanent ajoute", [](auto& s) {
    s[1].nature = Permanent;
    s.push_back(aLaLigne(sorte(100, 3), 5));
  });
  changer("sorte ajoutee", [](auto& s) { s.push_back(aLaLigne(sorte(100, 3, Francs), 5)); });
  changer(
      "maximum de timbres", [](auto&) {}, 2);

  constexpr std::int64_t Prix = 300;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    RechercheExhaustive recherche;
    for (const std::int64_t prix : {Prix, std::int64_t{145}, std::int64_t{250}}) {
      recherche.compromis(tiroir, prix, 6);
    }
    const std::string avant = test::TexteDesCompromis(recherche.compromis(tiroir, Prix, 6));
    const std::string attendu =
        test::TexteDesCompromis(test::CompromisParForceBrute(c.apres, Prix, c.maxTimbres));
    ASSERT_NE(attendu, avant); // the change matters to this price
    EXPECT_EQ(test::TexteDesCompromis(recherche.compromis(c.apres, Prix, c.maxTimbres)), attendu);
    // And back: the first drawer's answer again, not the second's.
    EXPECT_EQ(test::TexteDesCompromis(recherche.compromis(tiroir, Prix, 6)), avant);
  }
}

// Up to 99 rows, 200 € and 20 stamps the search always answers, within 16 MiB, even on drawers
// made to be hard: no total pays the price exactly (every value a multiple of 7 cents), many
// values close to the price divided by the stamps, one value everywhere.
TEST(RechercheExhaustive, AucunRepliJusquA99Lignes200EurosEt20Timbres)
{
  struct Cas
  {
    const char* nom;
    int premier, dernier, multiple; // values: multiple × (premier to dernier) cents
  };
  const std::vector<Cas> cas = {
      {"multiples de 7 autour de 10 euros", 100, 300, 7},
      {"multiples de 13", 50, 200, 13},
      {"de 5 a 20 euros", 500, 2000, 1},
      {"de 1 centime a 200 euros", 1, 20000, 1},
      {"une seule valeur", 1000, 1000, 1},
  };
  std::mt19937 hasard(99);
  RechercheExhaustive recherche;
  test::RechercheExhaustiveReference reference;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    for (const int quantite : {5, 200}) {
      std::vector<SorteExacte> sortes;
      for (int r = 1; r <= StockTimbres::NombreLignes; ++r) {
        const int centimes =
            c.multiple * std::uniform_int_distribution<int>(c.premier, c.dernier)(hasard);
        const auto nature = static_cast<NatureTimbre>(r % 3);
        sortes.push_back(aLaLigne(
            sorte(centimes, std::uniform_int_distribution<int>(1, quantite)(hasard), nature), r));
      }
      for (const std::int64_t prix : {5000, 10000, 20000}) {
        bool tropGrand = true;
        const std::vector<Soluce> trouve = recherche.compromis(sortes, prix, 20, &tropGrand);
        EXPECT_FALSE(tropGrand) << prix;
        EXPECT_LE(recherche.octetsReserves(), std::size_t{16} << 20) << prix;
        bool tropGrandReference = false;
        const std::vector<Soluce> attendu =
            reference.compromis(sortes, prix, 20, &tropGrandReference);
        if (!tropGrandReference) {
          EXPECT_EQ(test::TexteDesCompromis(trouve), test::TexteDesCompromis(attendu)) << prix;
        }
      }
    }
  }
}

// 5 000 € from stamps of 201,01 € to 299,99 €: the totals the search would have to hold for
// twenty stamps go far beyond its memory; it says so rather than answer wrong.
TEST(RechercheExhaustive, PrixTropEleveSignale)
{
  StockTimbres stock;
  for (int r = 1; r <= 99; ++r) {
    stock.definirLigne(r, {FormatDeuxDecimales(200.0 + 1.01 * r), "", "20", ""});
  }
  ListeSoluces liste;
  RechercheExhaustive recherche;
  EXPECT_FALSE(recherche.rechercher(5000.0, stock, 20, liste));
  EXPECT_FALSE(liste.contientSolution());
  EXPECT_LE(recherche.octetsReserves(), std::size_t{16} << 20);
}

} // namespace
} // namespace oblitrix
