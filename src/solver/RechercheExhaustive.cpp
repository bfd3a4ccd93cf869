// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/RechercheExhaustive.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "base/Nombres.h"
#include "stock/StockTimbres.h"

namespace oblitrix {

namespace {

// Cost of a combination, three counts of at most 20 written in base 21: permanent-validity
// stamps, then euro stamps, then kinds, so that the cheapest spends the fewest permanent stamps,
// then the fewest euros (the most francs), then takes the fewest kinds.
constexpr CoutCombinaison ParPermanent = 441;
constexpr CoutCombinaison ParEuro = 21;

// The cost of one more stamp of a kind (the kind itself costs 1).
CoutCombinaison coutParTimbre(const SorteExacte& s)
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

} // namespace

std::vector<SorteExacte> RechercheExhaustive::sortesDuStock(const StockTimbres& stock)
{
  std::vector<SorteExacte> sortes;
  for (int r = 1; r <= StockTimbres::NombreLignes; ++r) {
    if (stock.ligneRefusee(r)) {
      continue;
    }
    const double e = ValeurNumerique(stock.cellule(r, StockTimbres::ColonneEuros));
    const double f = ValeurNumerique(stock.cellule(r, StockTimbres::ColonneFrancs));
    double q = ValeurNumerique(stock.cellule(r, StockTimbres::ColonneQuantite));
    q = q >= 32767.0 ? 32767.0 : ArrondiPair(q);
    const double valeur = e + f / FrancsParEuro;
    const double centimes = std::nearbyint(ArrondiDeuxDecimalesPair(valeur) * 100.0);
    if ((e == 0.0 && f == 0.0) || q <= 0.0 || !(centimes >= 1.0) || centimes > 1e9 ||
        stock.aGarder(r)) {
      continue;
    }
    SorteExacte sorte;
    sorte.centimes = static_cast<std::int64_t>(centimes);
    sorte.quantite = static_cast<int>(q);
    sorte.euros = f != 0.0 ? 0.0 : valeur;
    sorte.francs = f;
    sorte.ligneStock = r;
    sorte.nature = f != 0.0 ? NatureTimbre::Francs
                   : stock.cellule(r, StockTimbres::ColonnePermanente).empty()
                       ? NatureTimbre::Euros
                       : NatureTimbre::Permanent;
    sortes.push_back(sorte);
  }
  return sortes;
}

std::vector<Soluce> RechercheExhaustive::compromis(const std::vector<SorteExacte>& sortes,
                                                   std::int64_t prix, int maxTimbres,
                                                   bool* tropGrand)
{
  const int K = std::clamp(maxTimbres, MaxTimbresMinimum, MaxTimbresMaximum);
  if (sortes != sortesConnues_) {
    sortesConnues_ = sortes;
    reponses_.clear();
  }
  auto connue = std::find_if(reponses_.begin(), reponses_.end(),
                             [&](const Reponse& r) { return r.prix == prix && r.maxTimbres == K; });
  if (connue == reponses_.end()) {
    if (reponses_.size() == ReponsesGardees) {
      reponses_.erase(reponses_.begin());
    }
    Reponse reponse{prix, K, false, {}};
    reponse.soluces = calculerCompromis(sortes, prix, K, reponse.tropGrand);
    reponses_.push_back(std::move(reponse));
    connue = reponses_.end() - 1;
  }
  if (tropGrand) {
    *tropGrand = connue->tropGrand;
  }
  return connue->soluces;
}

std::vector<Soluce> RechercheExhaustive::calculerCompromis(const std::vector<SorteExacte>& toutes,
                                                           std::int64_t prix, int K,
                                                           bool& tropGrand)
{
  std::vector<Soluce> resultat;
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

  // The other kinds, combined, with fewer stamps than the single one or cheaper.
  std::vector<const SorteExacte*> petites;
  std::vector<GenreExact> genres;
  for (const SorteExacte& s : sortes) {
    if (s.centimes < prix) {
      petites.push_back(&s);
      genres.push_back({s.centimes, s.quantite, coutParTimbre(s)});
    }
  }
  std::vector<CompromisExact> trouves;
  if (!couches_.calculer(genres, prix, K,
                         seule ? seule->centimes : std::numeric_limits<std::int64_t>::max(),
                         trouves)) {
    tropGrand = true;
    return resultat;
  }
  if (seule) {
    Soluce soluce;
    soluce.Valeur = static_cast<double>(seule->centimes) / 100.0;
    soluce.Nombre = 1;
    soluce.Categories = 1;
    soluce.composition.push_back(entree(*seule, 1));
    resultat.push_back(std::move(soluce));
  }
  for (const CompromisExact& trouve : trouves) {
    Soluce soluce;
    soluce.Valeur = static_cast<double>(trouve.total) / 100.0;
    soluce.Nombre = trouve.nombre;
    for (std::size_t i = 0; i < petites.size(); ++i) {
      if (trouve.pris[i] > 0) {
        soluce.composition.push_back(entree(*petites[i], trouve.pris[i]));
      }
    }
    soluce.Categories = static_cast<int>(soluce.composition.size());
    resultat.push_back(std::move(soluce));
  }
  return resultat;
}

bool RechercheExhaustive::rechercher(double Prix, const StockTimbres& stock, int maxTimbres,
                                     ListeSoluces& liste)
{
  liste.viderAuxEntetes();
  const double centimes = std::nearbyint(ArrondiDeuxDecimalesPair(Prix) * 100.0);
  if (!(centimes >= 1.0) || centimes > 1e9) {
    return centimes < 1.0;
  }
  bool tropGrand = false;
  for (const Soluce& soluce : compromis(sortesDuStock(stock), static_cast<std::int64_t>(centimes),
                                        maxTimbres, &tropGrand)) {
    liste.ajouter(soluce);
  }
  return !tropGrand;
}

} // namespace oblitrix
