// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The exact search's table, kind by kind (largest first): after the first i kinds, the best
// cost of each combination of c stamps totalling s cents below the price, and, for each count,
// the cheapest total that reaches the price. Only what can still matter is held: totals that the
// remaining kinds can still bring to the price, counts below the first that pays the price
// exactly, totals below the best already found with fewer stamps. The layers are kept for the
// way back as far as the memory allows, the others computed again from the nearest one kept.
namespace oblitrix {

// Costs compare combinations of the same count and total; the cheapest is the one kept.
using CoutCombinaison = std::int16_t;

// One kind for the table: the value of its stamps, how many a combination may take, and what
// each of its stamps adds to the cost (the kind itself adds 1).
struct GenreExact
{
  std::int64_t centimes = 0;
  int quantite = 0;
  CoutCombinaison parTimbre = 0;
};

// One trade-off found in the table: a count, its cheapest total, the stamps of each kind.
struct CompromisExact
{
  int nombre = 0;
  std::int64_t total = 0;
  std::vector<int> pris;
};

// What the table may hold, in cells of two bytes: the whole pile of layers, the layers kept on
// the way forward (the rest is for those computed again on the way back), and one layer or the
// runs of one kind (beyond, the search gives up). By default 13 MiB of pile, 8 of them kept on
// the way forward, and 1 MiB of runs: under 15 MiB in all.
struct MemoireCouches
{
  std::size_t pile = 13 * (std::size_t{1} << 19);
  std::size_t gardees = 8 * (std::size_t{1} << 19);
  std::size_t parCouche = std::size_t{1} << 19;
};

class CouchesExactes
{
public:
  static constexpr CoutCombinaison Infini = 20000; // above every cost; sums with it do not wrap

  CouchesExactes() = default;
  explicit CouchesExactes(MemoireCouches memoire) : memoire_(memoire) {}

  // The trade-offs of at least two stamps for kinds ordered largest first, each worth less than
  // the price, with at most maxTimbres stamps: for each count, the cheapest total that pays the
  // price, kept when it is below plafond and below every total of fewer stamps; its stamps the
  // combination of lowest cost, then of the fewest stamps of the last kind, then of the one
  // before it, and so on. False when the table would take more memory than allowed.
  bool calculer(const std::vector<GenreExact>& genres, std::int64_t prix, int maxTimbres,
                std::int64_t plafond, std::vector<CompromisExact>& resultat);

  // The memory the table has held at most, in bytes; it keeps it for the next search.
  std::size_t octetsAuPlusHaut() const;

  // What the last search had to do again for want of memory.
  struct Reprises
  {
    int couches = 0; // layers computed a second time (or more) on the way back
    int etapes = 0;  // stretches whose layers did not fit at once, walked through kept layers
  };
  const Reprises& reprises() const { return reprises_; }

private:
  // The totals kept for one count after some kinds: the costs of totals debut to fin - 1.
  struct Rangee
  {
    std::int64_t debut = 0;
    std::int64_t fin = 0;
    std::size_t decalage = 0; // from the start of the layer's values
  };
  // The table after the first i kinds.
  struct Couche
  {
    std::vector<Rangee> rangees; // by count, 0 to maxTimbres - 1
    std::size_t cellules = 0;
    std::size_t base = 0; // where its values start in the pile
    bool tenue = false;   // values held in the pile
  };
  // The cheapest total of one count that reaches the price, and the cost of its combination.
  struct Finale
  {
    std::int64_t total = -1; // -1: none
    CoutCombinaison cout = 0;
  };
  // One way back through the table, from a trade-off: the count and total left, and their cost.
  struct Chemin
  {
    int nombre = 0;
    std::int64_t total = 0;
    CoutCombinaison cout = 0;
    bool finale = true; // still at the price or above: the kind that reached it not yet met
    std::vector<int> pris;
  };

  const CoutCombinaison* rangee(const Couche& couche, int c) const;
  CoutCombinaison valeur(const Couche& couche, int c, std::int64_t s) const;
  // The largest count whose total can still be a trade-off, given the cheapest totals found.
  int nombreUtile(const std::vector<Finale>& finales) const;
  // Layer i + 1 from layer i, held at the top of the pile. The first time, its rows are bounded
  // here and the cheapest totals at the price after kind i found; else its rows are those of the
  // first time. False when it would take too much memory.
  bool avancer(std::size_t i, bool premiereFois);
  // Sums of stamps of kinds premier to fin - 1, by count; returns how many stamps there are.
  std::size_t sommes(std::vector<std::int64_t>& cumuls, std::size_t premier, std::size_t fin,
                     bool plusPetitsDAbord) const;
  bool bornerRangees(std::size_t i, int utile);
  bool calculerSuites(std::size_t i, int utile, bool pourLesFinales);
  void trouverFinales(std::size_t i);
  bool calculerRangees(std::size_t i, bool premiereFois);
  // The ways back through kind i, whose layer is held.
  void reculer(std::size_t i, std::vector<Chemin>& chemins) const;
  // The ways back through kinds fin - 1 down to debut, layer debut held: the layers between are
  // computed again, all at once when they fit in the pile, else through layers kept on the way.
  bool reculerEntre(std::size_t debut, std::size_t fin, std::vector<Chemin>& chemins);
  bool reserver(Couche& couche, std::size_t cellules);
  void lacherSommet(std::size_t i);
  // Keeps every other layer held below the last, packed down the pile.
  void eclaircir(std::size_t derniere);

  MemoireCouches memoire_;
  Reprises reprises_;
  std::vector<GenreExact> genres_;
  std::int64_t prix_ = 0;
  int K_ = 0;
  std::int64_t plafond_ = 0;
  std::vector<Couche> couches_;              // 0 to the number of kinds
  std::vector<std::vector<Finale>> finales_; // after each layer, by count
  std::unique_ptr<CoutCombinaison[]> pile_;  // the layers' values, the last on top
  std::size_t sommet_ = 0;                   // cells of the pile in use
  std::size_t hauteMarque_ = 0;              // cells of the pile ever written
  std::vector<CoutCombinaison> suites_;      // runs of one kind, count by count
  std::size_t hauteMarqueSuites_ = 0;
  std::vector<Rangee> rangeesSuites_;
  std::vector<std::int64_t> petits_, grands_, restants_; // bounds by count
};

} // namespace oblitrix
