// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/CouchesExactes.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <limits>

namespace oblitrix {

namespace {

using Cout = CoutCombinaison;
constexpr Cout Inf = CouchesExactes::Infini;
constexpr std::int64_t Aucun = std::numeric_limits<std::int64_t>::max();

// dst[t] = min(dst[t], src[t] + ajout) for t in [0, n): the loop that takes the time, kept plain
// so that the compiler makes it work on many totals at once.
void minimumDecale(Cout* __restrict dst, const Cout* __restrict src, std::int64_t n, Cout ajout)
{
  for (std::int64_t t = 0; t < n; ++t) {
    const auto candidat = static_cast<Cout>(src[t] + ajout);
    dst[t] = candidat < dst[t] ? candidat : dst[t];
  }
}

} // namespace

std::size_t CouchesExactes::octetsAuPlusHaut() const
{
  return (hauteMarque_ + hauteMarqueSuites_) * sizeof(Cout);
}

const CoutCombinaison* CouchesExactes::rangee(const Couche& couche, int c) const
{
  const Rangee& r = couche.rangees[static_cast<std::size_t>(c)];
  return pile_.get() + couche.base + r.decalage;
}

CoutCombinaison CouchesExactes::valeur(const Couche& couche, int c, std::int64_t s) const
{
  if (c < 0 || c >= K_) {
    return Inf;
  }
  const Rangee& r = couche.rangees[static_cast<std::size_t>(c)];
  if (s < r.debut || s >= r.fin) {
    return Inf;
  }
  return rangee(couche, c)[s - r.debut];
}

int CouchesExactes::nombreUtile(const std::vector<Finale>& finales) const
{
  // A total of k stamps is a trade-off only below every total of fewer stamps, and never below
  // the price: counts from the first one below which the price is paid exactly are of no use.
  std::int64_t borne = plafond_;
  for (int k = 1; k <= K_; ++k) {
    if (borne <= prix_) {
      return k - 1;
    }
    const Finale& f = finales[static_cast<std::size_t>(k)];
    if (f.total >= 0) {
      borne = std::min(borne, f.total);
    }
  }
  return K_;
}

bool CouchesExactes::calculer(const std::vector<GenreExact>& genres, std::int64_t prix,
                              int maxTimbres, std::int64_t plafond,
                              std::vector<CompromisExact>& resultat)
{
  resultat.clear();
  reprises_ = {};
  genres_ = genres;
  prix_ = prix;
  K_ = maxTimbres;
  plafond_ = plafond;
  sommet_ = 0;
  const std::size_t n = genres_.size();
  if (n == 0 || K_ < 2 || plafond_ <= prix_) {
    return true;
  }
  if (!pile_) {
    // Pages are only touched as the layers grow: the pile weighs what the searches used.
    pile_.reset(new Cout[memoire_.pile]);
  }
  couches_.resize(n + 1);
  for (Couche& c : couches_) {
    c.rangees.assign(static_cast<std::size_t>(K_), Rangee{});
    c.cellules = 0;
    c.tenue = false;
  }
  finales_.resize(n + 1);
  for (auto& f : finales_) {
    f.assign(static_cast<std::size_t>(K_) + 1, Finale{});
  }

  // Layer 0: no stamp, total 0, if the kinds can reach the price at all.
  if (!bornerRangees(0, nombreUtile(finales_[0]))) {
    return false;
  }
  Couche& zero = couches_[0];
  zero.base = sommet_;
  zero.tenue = true;
  if (zero.rangees[0].fin > zero.rangees[0].debut) {
    zero.rangees[0] = {0, 1, 0};
    pile_[sommet_++] = 0;
    zero.cellules = 1;
  }
  hauteMarque_ = std::max(hauteMarque_, sommet_);

  for (std::size_t i = 0; i < n; ++i) {
    if (!avancer(i, true)) {
      return false;
    }
    if (sommet_ > memoire_.gardees) {
      eclaircir(i + 1);
    }
  }

  // The trade-offs, and the ways back from them.
  std::vector<Chemin> chemins;
  std::int64_t borne = plafond_;
  for (int k = 2; k <= K_; ++k) {
    const Finale& f = finales_[n][static_cast<std::size_t>(k)];
    if (f.total >= 0 && f.total < borne) {
      borne = f.total;
      Chemin chemin;
      chemin.nombre = k;
      chemin.total = f.total;
      chemin.cout = f.cout;
      chemin.pris.assign(n, 0);
      chemins.push_back(std::move(chemin));
      resultat.push_back({k, f.total, {}});
    }
  }
  if (chemins.empty()) {
    return true;
  }
  // Layer n holds no values: the way back starts at the last layer held.
  std::vector<std::size_t> tenues;
  for (std::size_t i = 0; i < n; ++i) {
    if (couches_[i].tenue) {
      tenues.push_back(i);
    }
  }
  std::size_t fin = n;
  for (auto it = tenues.rbegin(); it != tenues.rend(); ++it) {
    if (!reculerEntre(*it, fin, chemins)) {
      return false;
    }
    lacherSommet(*it);
    fin = *it;
  }
  for (std::size_t j = 0; j < chemins.size(); ++j) {
    assert(chemins[j].nombre == 0 && chemins[j].total == 0);
    resultat[j].pris = std::move(chemins[j].pris);
  }
  return true;
}

std::size_t CouchesExactes::sommes(std::vector<std::int64_t>& cumuls, std::size_t premier,
                                   std::size_t fin, bool plusPetitsDAbord) const
{
  // cumuls[c]: the sum of c stamps of kinds premier to fin - 1, the largest first (the kinds are
  // ordered largest first) or the smallest first; as far as the stamps go, then the last sum.
  const auto K = static_cast<std::size_t>(K_);
  cumuls.assign(K + 1, 0);
  std::size_t c = 0;
  for (std::size_t j = premier; j < fin && c < K; ++j) {
    const GenreExact& genre = genres_[plusPetitsDAbord ? fin - 1 - (j - premier) : j];
    for (int m = 0; m < std::min(genre.quantite, K_) && c < K; ++m, ++c) {
      cumuls[c + 1] = cumuls[c] + genre.centimes;
    }
  }
  for (std::size_t r = c + 1; r <= K; ++r) {
    cumuls[r] = cumuls[c];
  }
  return c;
}

bool CouchesExactes::bornerRangees(std::size_t j, int utile)
{
  // A combination of c stamps of the kinds taken so far (0 to j - 1) lies between the sums of
  // the c smallest and of the c largest of their stamps, and reaches the price only if the
  // largest stamps of the kinds still to come can bring it there.
  const std::size_t pris = sommes(petits_, 0, j, true);
  sommes(grands_, 0, j, false);
  sommes(restants_, j, genres_.size(), false);
  Couche& couche = couches_[j];
  std::size_t cellules = 0;
  for (int c = 0; c < K_; ++c) {
    Rangee& r = couche.rangees[static_cast<std::size_t>(c)];
    const auto cu = static_cast<std::size_t>(c);
    std::int64_t debut = 0;
    std::int64_t fin = 0;
    if (c < utile && cu <= pris) {
      debut = std::max(petits_[cu], prix_ - restants_[static_cast<std::size_t>(utile - c)]);
      fin = std::min(grands_[cu] + 1, prix_);
    }
    if (r.fin > r.debut) {
      // Bounded once already: only narrower now.
      debut = std::max(debut, r.debut);
      fin = std::min(fin, r.fin);
    }
    if (fin <= debut) {
      debut = fin = 0;
    }
    r = {debut, fin, 0};
    cellules += static_cast<std::size_t>(fin - debut);
  }
  return cellules <= memoire_.parCouche;
}

bool CouchesExactes::avancer(std::size_t i, bool premiereFois)
{
  const std::size_t n = genres_.size();
  const bool derniere = i + 1 == n;
  int utile = nombreUtile(finales_[i]);
  if (premiereFois) {
    finales_[i + 1] = finales_[i];
    if (!derniere && !bornerRangees(i + 1, utile)) {
      return false;
    }
  }
  if (!premiereFois) {
    ++reprises_.couches;
  }
  const bool sansLimite = genres_[i].quantite >= K_;
  if (sansLimite && !calculerSuites(i, utile, premiereFois)) {
    return false;
  }
  if (premiereFois) {
    trouverFinales(i);
    utile = nombreUtile(finales_[i + 1]);
    if (!derniere) {
      bornerRangees(i + 1, utile);
    }
  }
  return derniere || calculerRangees(i, premiereFois);
}

bool CouchesExactes::calculerSuites(std::size_t i, int utile, bool pourLesFinales)
{
  // m stamps of a kind of which any count may be taken, ending at (c, s): one stamp added to
  // (c - 1, s - v) of the layer before, or one more to the best run ending there. Runs are
  // needed under the rows of the next layer, under the price where a last stamp reaches it,
  // and under the runs of the next count.
  const GenreExact& g = genres_[i];
  const std::int64_t v = g.centimes;
  const Couche& avant = couches_[i];
  const Couche& apres = couches_[i + 1];
  const bool derniere = i + 1 == genres_.size();
  // A run of c stamps holds c stamps of kinds 0 to i, one of kind i at least: between c v and
  // the sum of the c largest, and reaching the price only with the largest of kinds i onwards.
  sommes(grands_, 0, i + 1, false);
  sommes(restants_, i, genres_.size(), false);
  rangeesSuites_.assign(static_cast<std::size_t>(K_), Rangee{});
  std::int64_t suivant = Aucun;
  std::size_t cellules = 0;
  for (int c = utile - 1; c >= 1; --c) {
    std::int64_t debut = pourLesFinales ? prix_ - v : Aucun;
    const Rangee& cible = apres.rangees[static_cast<std::size_t>(c)];
    if (!derniere && cible.fin > cible.debut) {
      debut = std::min(debut, cible.debut);
    }
    if (suivant < prix_) {
      debut = std::min(debut, suivant - v);
    }
    const auto cu = static_cast<std::size_t>(c);
    debut = std::max({debut, c * v, prix_ - restants_[static_cast<std::size_t>(utile - c)]});
    const std::int64_t fin = std::max(debut, std::min(prix_, grands_[cu] + 1));
    rangeesSuites_[static_cast<std::size_t>(c)] = {debut, fin, 0};
    cellules += static_cast<std::size_t>(fin - debut);
    suivant = debut;
  }
  if (cellules > memoire_.parCouche) {
    return false;
  }
  if (suites_.capacity() < memoire_.parCouche) {
    // Once, at its largest: the pages are touched only as far as the runs go.
    suites_.reserve(memoire_.parCouche);
  }
  suites_.resize(cellules);
  hauteMarqueSuites_ = std::max(hauteMarqueSuites_, cellules);
  std::size_t decalage = 0;
  const auto coutUn = static_cast<Cout>(1 + g.parTimbre);
  for (int c = 1; c < utile; ++c) {
    Rangee& r = rangeesSuites_[static_cast<std::size_t>(c)];
    r.decalage = decalage;
    const std::int64_t largeur = r.fin - r.debut;
    decalage += static_cast<std::size_t>(largeur);
    if (largeur == 0) {
      continue;
    }
    Cout* dst = suites_.data() + r.decalage;
    std::fill(dst, dst + largeur, Inf);
    // First stamp of the run, on the layer before.
    const Rangee& source = avant.rangees[static_cast<std::size_t>(c - 1)];
    const std::int64_t de = std::max(r.debut, source.debut + v);
    const std::int64_t a = std::min(r.fin, source.fin + v);
    if (de < a) {
      const Cout* src = rangee(avant, c - 1) + (de - v - source.debut);
      std::copy(src, src + (a - de), dst + (de - r.debut));
      for (Cout* x = dst + (de - r.debut); x < dst + (a - r.debut); ++x) {
        *x = static_cast<Cout>(*x + coutUn);
      }
    }
    // One more stamp on a run.
    if (c >= 2) {
      const Rangee& p = rangeesSuites_[static_cast<std::size_t>(c - 1)];
      const std::int64_t de2 = std::max(r.debut, p.debut + v);
      const std::int64_t a2 = std::min(r.fin, p.fin + v);
      if (de2 < a2) {
        minimumDecale(dst + (de2 - r.debut), suites_.data() + p.decalage + (de2 - v - p.debut),
                      a2 - de2, g.parTimbre);
      }
    }
  }
  return true;
}

void CouchesExactes::trouverFinales(std::size_t i)
{
  // For each count, the cheapest total at the price or above that kind i's last stamps reach,
  // kept when it is cheaper than the one found, or as cheap for less cost; only totals below
  // those of fewer stamps are looked at. The totals come from a few rows (m stamps of kind i
  // on a combination of c - m stamps, or one more on a run): the first reached total of each
  // above the price gives the cheapest.
  const GenreExact& g = genres_[i];
  const std::int64_t v = g.centimes;
  const Couche& avant = couches_[i];
  std::vector<Finale>& finales = finales_[i + 1];
  const bool sansLimite = g.quantite >= K_;
  struct Source
  {
    const Cout* valeurs;
    std::int64_t debut, fin; // totals held by the row
    std::int64_t decale;     // added by the stamps of kind i
    Cout ajout;              // cost they add
  };
  std::vector<Source> sources;
  std::int64_t borne = plafond_;
  for (int k = 2; k <= K_ && borne > prix_; ++k) {
    Finale& f = finales[static_cast<std::size_t>(k)];
    std::int64_t limite = std::min(prix_ + v - 1, borne - 1);
    if (f.total >= 0) {
      limite = std::min(limite, f.total);
    }
    sources.clear();
    const auto ajouter = [&](const Rangee& r, const Cout* valeurs, std::int64_t decale, int ajout) {
      if (r.fin > r.debut) {
        sources.push_back({valeurs, r.debut, r.fin, decale, static_cast<Cout>(ajout)});
      }
    };
    if (sansLimite) {
      ajouter(avant.rangees[static_cast<std::size_t>(k - 1)], rangee(avant, k - 1), v,
              1 + g.parTimbre);
      const Rangee& r = rangeesSuites_[static_cast<std::size_t>(k - 1)];
      ajouter(r, suites_.data() + r.decalage, v, g.parTimbre);
    } else {
      for (int m = 1; m <= std::min(g.quantite, k); ++m) {
        ajouter(avant.rangees[static_cast<std::size_t>(k - m)], rangee(avant, k - m), m * v,
                1 + m * g.parTimbre);
      }
    }
    std::int64_t meilleur = limite + 1;
    for (const Source& source : sources) {
      const std::int64_t de = std::max(source.debut, prix_ - source.decale);
      const std::int64_t a = std::min(source.fin, meilleur - source.decale);
      for (std::int64_t s = de; s < a; ++s) {
        if (source.valeurs[s - source.debut] < Inf) {
          meilleur = s + source.decale;
          break;
        }
      }
    }
    if (meilleur <= limite) {
      Cout cout = Inf;
      for (const Source& source : sources) {
        const std::int64_t s = meilleur - source.decale;
        if (s >= source.debut && s < source.fin && source.valeurs[s - source.debut] < Inf) {
          cout = std::min(cout, static_cast<Cout>(source.valeurs[s - source.debut] + source.ajout));
        }
      }
      if (f.total < 0 || meilleur < f.total || cout < f.cout) {
        f = {meilleur, cout};
      }
    }
    if (f.total >= 0) {
      borne = std::min(borne, f.total);
    }
  }
}

bool CouchesExactes::reserver(Couche& couche, std::size_t cellules)
{
  if (sommet_ + cellules > memoire_.pile) {
    return false;
  }
  couche.base = sommet_;
  couche.cellules = cellules;
  couche.tenue = true;
  sommet_ += cellules;
  hauteMarque_ = std::max(hauteMarque_, sommet_);
  return true;
}

bool CouchesExactes::calculerRangees(std::size_t i, bool premiereFois)
{
  const GenreExact& g = genres_[i];
  const std::int64_t v = g.centimes;
  const Couche& avant = couches_[i];
  Couche& apres = couches_[i + 1];
  const bool sansLimite = g.quantite >= K_;
  const int q = std::min(g.quantite, K_);

  // One row of layer i + 1, totals debut to fin - 1, into dst.
  const auto calculer = [&](int c, std::int64_t debut, std::int64_t fin, Cout* dst) {
    const std::int64_t largeur = fin - debut;
    std::fill(dst, dst + largeur, Inf);
    // Without a stamp of kind i.
    const Rangee& meme = avant.rangees[static_cast<std::size_t>(c)];
    const std::int64_t de = std::max(debut, meme.debut);
    const std::int64_t a = std::min(fin, meme.fin);
    if (de < a) {
      const Cout* src = rangee(avant, c) + (de - meme.debut);
      std::copy(src, src + (a - de), dst + (de - debut));
    }
    if (c == 0) {
      return;
    }
    if (sansLimite) {
      const Rangee& r = rangeesSuites_[static_cast<std::size_t>(c)];
      assert(r.debut <= debut && fin <= r.fin);
      minimumDecale(dst, suites_.data() + r.decalage + (debut - r.debut), largeur, 0);
      return;
    }
    // m stamps of kind i on a combination of c - m stamps.
    for (int m = 1; m <= std::min(q, c); ++m) {
      const Rangee& source = avant.rangees[static_cast<std::size_t>(c - m)];
      const std::int64_t decale = m * v;
      const std::int64_t de2 = std::max(debut, source.debut + decale);
      const std::int64_t a2 = std::min(fin, source.fin + decale);
      if (de2 < a2) {
        minimumDecale(dst + (de2 - debut), rangee(avant, c - m) + (de2 - decale - source.debut),
                      a2 - de2, static_cast<Cout>(1 + m * g.parTimbre));
      }
    }
  };

  if (!premiereFois) {
    if (!reserver(apres, apres.cellules)) {
      return false;
    }
    for (int c = 0; c < K_; ++c) {
      const Rangee& r = apres.rangees[static_cast<std::size_t>(c)];
      if (r.fin > r.debut) {
        calculer(c, r.debut, r.fin, pile_.get() + apres.base + r.decalage);
      }
    }
    return true;
  }

  // The first time, each row is computed on top of the pile, then cut to the totals it reaches.
  apres.base = sommet_;
  std::size_t cellules = 0;
  for (int c = 0; c < K_; ++c) {
    Rangee& r = apres.rangees[static_cast<std::size_t>(c)];
    const auto largeur = static_cast<std::size_t>(std::max<std::int64_t>(r.fin - r.debut, 0));
    if (largeur == 0) {
      r = {0, 0, cellules};
      continue;
    }
    if (apres.base + cellules + largeur > memoire_.pile) {
      return false;
    }
    Cout* ligne = pile_.get() + apres.base + cellules;
    calculer(c, r.debut, r.fin, ligne);
    Cout* premier = std::find_if(ligne, ligne + largeur, [](Cout x) { return x < Inf; });
    if (premier == ligne + largeur) {
      r = {0, 0, cellules};
      continue;
    }
    Cout* dernier = ligne + largeur;
    while (!(dernier[-1] < Inf)) {
      --dernier;
    }
    std::memmove(ligne, premier, static_cast<std::size_t>(dernier - premier) * sizeof(Cout));
    r = {r.debut + (premier - ligne), r.debut + (dernier - ligne), cellules};
    cellules += static_cast<std::size_t>(dernier - premier);
  }
  hauteMarque_ = std::max(hauteMarque_, apres.base + cellules);
  return reserver(apres, cellules);
}

void CouchesExactes::eclaircir(std::size_t derniere)
{
  // Every other layer held, the first and the last kept, packed down the pile in order.
  std::vector<std::size_t> tenues;
  for (std::size_t i = 0; i <= derniere; ++i) {
    if (couches_[i].tenue) {
      tenues.push_back(i);
    }
  }
  std::size_t haut = 0;
  for (std::size_t j = 0; j < tenues.size(); ++j) {
    Couche& couche = couches_[tenues[j]];
    if (j % 2 == 1 && tenues[j] != derniere) {
      couche.tenue = false;
      continue;
    }
    std::memmove(pile_.get() + haut, pile_.get() + couche.base, couche.cellules * sizeof(Cout));
    couche.base = haut;
    haut += couche.cellules;
  }
  sommet_ = haut;
}

void CouchesExactes::lacherSommet(std::size_t i)
{
  Couche& couche = couches_[i];
  assert(couche.tenue && couche.base + couche.cellules == sommet_);
  sommet_ = couche.base;
  couche.tenue = false;
}

void CouchesExactes::reculer(std::size_t i, std::vector<Chemin>& chemins) const
{
  // At each kind, from the last: the fewest of its stamps that keep the best cost.
  const GenreExact& g = genres_[i];
  const Couche& couche = couches_[i];
  const int q = std::min(g.quantite, K_);
  for (Chemin& chemin : chemins) {
    if (chemin.finale) {
      const Finale& f = finales_[i][static_cast<std::size_t>(chemin.nombre)];
      if (f.total == chemin.total && f.cout == chemin.cout) {
        continue;
      }
    } else if (chemin.nombre == 0 || valeur(couche, chemin.nombre, chemin.total) == chemin.cout) {
      continue;
    }
    for (int m = 1; m <= std::min(q, chemin.nombre); ++m) {
      const std::int64_t s = chemin.total - m * g.centimes;
      if (s < 0) {
        break;
      }
      const Cout x = valeur(couche, chemin.nombre - m, s);
      if (x < Inf && x + 1 + m * g.parTimbre == chemin.cout) {
        chemin.pris[i] = m;
        chemin.nombre -= m;
        chemin.total = s;
        chemin.cout = x;
        chemin.finale = false;
        break;
      }
    }
  }
}

bool CouchesExactes::reculerEntre(std::size_t debut, std::size_t fin, std::vector<Chemin>& chemins)
{
  std::size_t entre = 0;
  for (std::size_t j = debut + 1; j < fin; ++j) {
    entre += couches_[j].cellules;
  }
  const std::size_t libre = memoire_.pile - sommet_;
  if (entre <= libre) {
    for (std::size_t j = debut; j + 1 < fin; ++j) {
      if (!avancer(j, false)) {
        return false;
      }
    }
    for (std::size_t i = fin; i-- > debut;) {
      reculer(i, chemins);
      if (i > debut) {
        lacherSommet(i);
      }
    }
    return true;
  }
  // Too many to hold at once: layers kept on the way, so that each stretch between two of them
  // fits in half of what is free, and the way back goes stretch by stretch.
  std::vector<std::size_t> etapes{debut};
  std::size_t cumul = 0;
  std::size_t gardees = 0;
  for (std::size_t j = debut + 1; j < fin; ++j) {
    if (cumul + couches_[j].cellules > libre / 2) {
      etapes.push_back(j);
      gardees += couches_[j].cellules;
      cumul = 0;
    } else {
      cumul += couches_[j].cellules;
    }
  }
  if (gardees > libre / 2) {
    return false;
  }
  ++reprises_.etapes;
  // Forward to the last stage, each layer computed over the one before unless that one is kept.
  for (std::size_t j = debut; j < etapes.back(); ++j) {
    if (!avancer(j, false)) {
      return false;
    }
    if (j > debut && !std::binary_search(etapes.begin(), etapes.end(), j)) {
      // Layer j + 1 takes the place of layer j, which is no longer needed.
      Couche& ancienne = couches_[j];
      Couche& nouvelle = couches_[j + 1];
      std::memmove(pile_.get() + ancienne.base, pile_.get() + nouvelle.base,
                   nouvelle.cellules * sizeof(Cout));
      nouvelle.base = ancienne.base;
      ancienne.tenue = false;
      sommet_ = nouvelle.base + nouvelle.cellules;
    }
  }
  std::size_t jusqua = fin;
  for (auto it = etapes.rbegin(); it != etapes.rend(); ++it) {
    if (!reculerEntre(*it, jusqua, chemins)) {
      return false;
    }
    if (*it != debut) {
      lacherSommet(*it);
    }
    jusqua = *it;
  }
  return true;
}

} // namespace oblitrix
