// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/RechercheExhaustiveReference.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace oblitrix::test {

namespace {

// Cost of a combination, three counts of at most 20 written in base 21: permanent-validity
// stamps, then euro stamps, then kinds, so that the cheapest spends the fewest permanent stamps,
// then the fewest euros (the most francs), then takes the fewest kinds. Unreachable states stay
// at Infini, which the costs added to it cannot overflow.
constexpr std::uint16_t Infini = 50000;
constexpr std::uint16_t ParPermanent = 441;
constexpr std::uint16_t ParEuro = 21;

// The cost of one more stamp of a kind (the kind itself costs 1).
std::uint16_t coutParTimbre(const SorteExacte& s)
{
  switch (s.nature) {
  case NatureTimbre::Permanent:
    return ParPermanent;
  case NatureTimbre::Euros:
    return ParEuro;
  case NatureTimbre::Francs:
    break;
  }
  return 0;
}

// Beyond this many states the search would take too much memory (a price of hundreds of euros).
constexpr std::size_t EtatsMaximum = std::size_t{40} * 1000 * 1000;

} // namespace

std::vector<Soluce> RechercheExhaustiveReference::compromis(const std::vector<SorteExacte>& toutes,
                                                            std::int64_t prix, int maxTimbres,
                                                            bool* tropGrand)
{
  if (tropGrand) {
    *tropGrand = false;
  }
  std::vector<Soluce> resultat;
  const int K = std::clamp(maxTimbres, RechercheExhaustive::MaxTimbresMinimum,
                           RechercheExhaustive::MaxTimbresMaximum);
  if (prix <= 0) {
    return resultat;
  }

  // Largest first: the composition lists the kinds in that order.
  std::vector<SorteExacte> sortes;
  std::copy_if(toutes.begin(), toutes.end(), std::back_inserter(sortes),
               [](const SorteExacte& s) { return s.centimes > 0 && s.quantite > 0; });
  std::stable_sort(sortes.begin(), sortes.end(), [](const SorteExacte& a, const SorteExacte& b) {
    return a.centimes > b.centimes;
  });

  const auto entree = [](const SorteExacte& s, int nombre) {
    return LigneSoluce{s.euros, s.francs, nombre, s.ligneStock};
  };

  // One stamp worth the price or more: the cheapest such stamp is the only useful one, since
  // any larger combination holding it costs more with more stamps. Of equal ones, francs first,
  // permanent validity last, then the first in the order of the kinds.
  const SorteExacte* seule = nullptr;
  for (const SorteExacte& s : sortes) {
    if (s.centimes >= prix && (!seule || s.centimes < seule->centimes ||
                               (s.centimes == seule->centimes && s.nature < seule->nature))) {
      seule = &s;
    }
  }

  // The other kinds, combined: totals below prix + the largest of them are enough, because a
  // best combination drops below the price when any stamp is taken out.
  std::vector<const SorteExacte*> petites;
  for (const SorteExacte& s : sortes) {
    if (s.centimes < prix) {
      petites.push_back(&s);
    }
  }
  const std::size_t n = petites.size();
  const std::int64_t T = petites.empty() ? 0 : prix + petites.front()->centimes;
  const std::size_t largeur = static_cast<std::size_t>(T);
  const std::size_t tailleCouche = static_cast<std::size_t>(K + 1) * largeur;
  if (n > 0 && (n + 1) * tailleCouche > EtatsMaximum) {
    if (tropGrand) {
      *tropGrand = true;
    }
    return resultat;
  }

  // couche i: the best cost of exactly c stamps totalling t, with the first i small kinds.
  // Each layer is written whole from the one before it: only the first needs filling.
  // Left uninitialised: every layer is written before it is read, and a first search then
  // touches its pages once instead of twice.
  if (capaciteCouches_ < (n + 1) * tailleCouche) {
    couches_.reset();
    couches_.reset(new std::uint16_t[(n + 1) * tailleCouche]);
    capaciteCouches_ = (n + 1) * tailleCouche;
  }
  suite_.resize(tailleCouche);
  suffixe_.resize(tailleCouche);
  const auto couche = [&](std::size_t i) { return couches_.get() + i * tailleCouche; };
  if (n > 0) {
    std::fill(couche(0), couche(0) + tailleCouche, Infini);
    couche(0)[0] = 0;
  }
  for (std::size_t i = 0; i < n; ++i) {
    const SorteExacte& s = *petites[i];
    const std::uint16_t* avant = couche(i);
    std::uint16_t* apres = couche(i + 1);
    std::copy(avant, avant + tailleCouche, apres);
    const std::size_t v = static_cast<std::size_t>(s.centimes);
    // A stamp is added only below the price: past it, more stamps only cost more.
    const std::size_t fin = static_cast<std::size_t>(std::min<std::int64_t>(T, prix + s.centimes));
    if (v >= fin) {
      continue;
    }
    const std::uint16_t parTimbre = coutParTimbre(s);
    const auto coutUn = static_cast<std::uint16_t>(1 + parTimbre);
    if (s.quantite >= K) {
      // Stock enough for any count: m stamps of this kind ending at (c, t) are the best of
      // one stamp added to (c - 1, t - v) or one more to the best run ending there, so one
      // sweep per count replaces the loop over m. The run's cost may exceed Infini a little
      // when unreachable; it then never wins a minimum against a reachable cost.
      std::uint16_t* run = suite_.data();
      for (int c = 1; c <= K; ++c) {
        const std::uint16_t* source = avant + static_cast<std::size_t>(c - 1) * largeur;
        const std::uint16_t* precedent = run + static_cast<std::size_t>(c - 1) * largeur;
        std::uint16_t* courant = run + static_cast<std::size_t>(c) * largeur;
        std::uint16_t* cible = apres + static_cast<std::size_t>(c) * largeur;
        const std::size_t milieu = c == 1 ? fin : std::min(fin, 2 * v);
        for (std::size_t t = v; t < milieu; ++t) {
          const auto x = static_cast<std::uint16_t>(source[t - v] + coutUn);
          courant[t] = x;
          cible[t] = std::min(cible[t], x);
        }
        for (std::size_t t = milieu; t < fin; ++t) {
          const auto x = std::min(static_cast<std::uint16_t>(source[t - v] + coutUn),
                                  static_cast<std::uint16_t>(precedent[t - v] + parTimbre));
          courant[t] = x;
          cible[t] = std::min(cible[t], x);
        }
      }
      continue;
    }
    // Fewer stamps than counts: m stamps ending at (c, t) come from w = avant + (K - c') x
    // parTimbre at (c' = c - m, t - m v), m from 1 to q, plus 1 - (K - c) x parTimbre (w is
    // larger, so nothing goes below zero). Along each diagonal
    // that is a window of q rows: with the rows cut in blocks of q, the minimum from the start
    // of a block (prefixe) and to its end (suffixe) give any window in two reads. A window is
    // shortened where t - m v would fall below 0; the prefix never reaches there, the suffix
    // is read from the first row that does not.
    const int q = s.quantite;
    std::uint16_t* prefixe = suite_.data();
    std::uint16_t* suffixe = suffixe_.data();
    for (int c = 0; c < K; ++c) {
      const std::uint16_t* source = avant + static_cast<std::size_t>(c) * largeur;
      std::uint16_t* p = prefixe + static_cast<std::size_t>(c) * largeur;
      const auto ajout = static_cast<std::uint16_t>((K - c) * parTimbre);
      const std::size_t debut = c % q == 0 ? fin : std::min(v, fin);
      for (std::size_t t = 0; t < debut; ++t) {
        p[t] = static_cast<std::uint16_t>(source[t] + ajout);
      }
      const std::uint16_t* precedent = p - largeur;
      for (std::size_t t = debut; t < fin; ++t) {
        p[t] = std::min(static_cast<std::uint16_t>(source[t] + ajout), precedent[t - v]);
      }
    }
    for (int c = K - 1; c >= 0; --c) {
      const std::uint16_t* source = avant + static_cast<std::size_t>(c) * largeur;
      std::uint16_t* x = suffixe + static_cast<std::size_t>(c) * largeur;
      const auto ajout = static_cast<std::uint16_t>((K - c) * parTimbre);
      const bool finDeBloc = c % q == q - 1 || c == K - 1;
      const std::size_t milieu = finDeBloc ? 0 : fin - v;
      const std::uint16_t* suivant = x + largeur;
      for (std::size_t t = 0; t < milieu; ++t) {
        x[t] = std::min(static_cast<std::uint16_t>(source[t] + ajout), suivant[t + v]);
      }
      for (std::size_t t = milieu; t < fin; ++t) {
        x[t] = static_cast<std::uint16_t>(source[t] + ajout);
      }
    }
    for (int c = 1; c <= K; ++c) {
      const int retrait = (K - c) * parTimbre - 1;
      const std::uint16_t* p = prefixe + static_cast<std::size_t>(c - 1) * largeur;
      std::uint16_t* cible = apres + static_cast<std::size_t>(c) * largeur;
      // Totals from j v to (j + 1) v hold at most j stamps of this kind.
      for (int j = 1; static_cast<std::size_t>(j) * v < fin; ++j) {
        const std::size_t de = static_cast<std::size_t>(j) * v;
        const bool dernier = j >= std::min(q, c);
        const std::size_t a = dernier ? fin : std::min(fin, de + v);
        const int premiere = std::max({c - q, c - j, 0}); // first row of the window
        if (premiere / q == (c - 1) / q) {
          for (std::size_t t = de; t < a; ++t) {
            const auto candidat = static_cast<std::uint16_t>(p[t - v] - retrait);
            cible[t] = std::min(cible[t], candidat);
          }
        } else {
          const std::uint16_t* x = suffixe + static_cast<std::size_t>(premiere) * largeur;
          const std::size_t recul = static_cast<std::size_t>(c - premiere) * v;
          for (std::size_t t = de; t < a; ++t) {
            const auto candidat =
                static_cast<std::uint16_t>(std::min(p[t - v], x[t - recul]) - retrait);
            cible[t] = std::min(cible[t], candidat);
          }
        }
        if (dernier) {
          break;
        }
      }
    }
  }

  // The cheapest total of exactly k stamps, for each k.
  const std::uint16_t* finale = n > 0 ? couche(n) : nullptr;
  std::int64_t meilleurAvant = std::numeric_limits<std::int64_t>::max();
  for (int k = 1; k <= K; ++k) {
    std::int64_t total = std::numeric_limits<std::int64_t>::max();
    if (k == 1 && seule) {
      total = seule->centimes;
    } else if (finale) {
      const std::uint16_t* ligne = finale + static_cast<std::size_t>(k) * largeur;
      for (std::int64_t t = prix; t < T; ++t) {
        if (ligne[t] < Infini) {
          total = t;
          break;
        }
      }
    }
    if (total >= meilleurAvant) {
      continue;
    }
    meilleurAvant = total;

    Soluce soluce;
    soluce.Valeur = static_cast<double>(total) / 100.0;
    soluce.Nombre = k;
    if (k == 1 && seule) {
      soluce.composition.push_back(entree(*seule, 1));
    } else {
      // Back through the kinds, taking at each the count that keeps the best cost.
      std::vector<int> pris(n, 0);
      std::size_t c = static_cast<std::size_t>(k);
      std::size_t t = static_cast<std::size_t>(total);
      for (std::size_t i = n; i-- > 0;) {
        const SorteExacte& s = *petites[i];
        const std::uint16_t voulu = couche(i + 1)[c * largeur + t];
        const std::uint16_t* avant = couche(i);
        if (avant[c * largeur + t] == voulu) {
          continue;
        }
        const std::size_t v = static_cast<std::size_t>(s.centimes);
        for (int m = 1; m <= std::min<int>(s.quantite, static_cast<int>(c)); ++m) {
          const std::size_t decalage = static_cast<std::size_t>(m) * v;
          if (decalage > t || static_cast<std::int64_t>(t) >= prix + s.centimes) {
            break;
          }
          const auto cout = static_cast<std::uint16_t>(1 + m * coutParTimbre(s));
          const std::uint16_t source =
              avant[(c - static_cast<std::size_t>(m)) * largeur + t - decalage];
          if (source < Infini && source + cout == voulu) {
            pris[i] = m;
            c -= static_cast<std::size_t>(m);
            t -= decalage;
            break;
          }
        }
      }
      for (std::size_t i = 0; i < n; ++i) {
        if (pris[i] > 0) {
          soluce.composition.push_back(entree(*petites[i], pris[i]));
        }
      }
    }
    soluce.Categories = static_cast<int>(soluce.composition.size());
    resultat.push_back(std::move(soluce));
  }
  return resultat;
}

} // namespace oblitrix::test
