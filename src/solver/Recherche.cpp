// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/Recherche.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "base/Nombres.h"
#include "stock/StockTimbres.h"

namespace oblitrix {

Recherche::Recherche(std::optional<std::uint32_t> graine) : graine_(graine) {}

double Recherche::hasard()
{
  return std::generate_canonical<double, 32>(generateur_);
}

void Recherche::construireCategories(const StockTimbres& stock)
{
  TableauCategories_.clear();
  for (int r = 1; r <= StockTimbres::NombreLignes; ++r) {
    if (stock.ligneRefusee(r)) {
      continue;
    }
    const double e = ValeurNumerique(stock.cellule(r, StockTimbres::ColonneEuros));
    const double f = ValeurNumerique(stock.cellule(r, StockTimbres::ColonneFrancs));
    double q = ValeurNumerique(stock.cellule(r, StockTimbres::ColonneQuantite));
    q = q >= 32767.0 ? 32767.0 : ArrondiPair(q);
    if ((e != 0.0 || f != 0.0) && q > 0.0 && !stock.aGarder(r)) {
      TableauCategories_.push_back({e + f / FrancsParEuro, EntierSature<std::int16_t>(q), f, r});
    }
  }
}

void Recherche::tritableau(int lonLower, int lonUpper)
{
  auto& t = TableauCategories_;
  const auto valeur = [&](int i) { return t[static_cast<std::size_t>(i)].valeur; };
  const auto echanger = [&](int a, int b) {
    std::swap(t[static_cast<std::size_t>(a)], t[static_cast<std::size_t>(b)]);
  };
  if (lonLower >= lonUpper) {
    return;
  }
  if (lonUpper - lonLower == 1) {
    if (valeur(lonLower) < valeur(lonUpper)) {
      echanger(lonLower, lonUpper);
    }
    return;
  }
  const int tire = lonLower + static_cast<int>(std::floor((lonUpper - lonLower + 1) * hasard()));
  echanger(std::min(tire, lonUpper), lonUpper);
  const double pivot = valeur(lonUpper);
  int i = lonLower;
  int j = lonUpper;
  do {
    while (i < j && valeur(i) >= pivot) {
      ++i;
    }
    while (j > i && valeur(j) <= pivot) {
      --j;
    }
    if (i < j) {
      echanger(i, j);
    }
  } while (i < j);
  echanger(i, lonUpper);
  if (i - lonLower < lonUpper - i) {
    tritableau(lonLower, i - 1);
    tritableau(i + 1, lonUpper);
  } else {
    tritableau(i + 1, lonUpper);
    tritableau(lonLower, i - 1);
  }
}

void Recherche::passes(double Prix, const TableauCategories& categories, ListeSoluces& liste)
{
  const int dernier = static_cast<int>(categories.size()) - 1;
  // Below these rests a kind takes no stamp: the quotient stays under 0.9 (under 0.009 for the
  // last kind), so with 0.001 (0.99) added it stays under 1 whatever the rounding. A product
  // decided once spares most of the divisions; the kinds that may fit still divide.
  std::vector<double> sansTimbre(categories.size(), 0.0);
  for (int d = 0; d <= dernier; ++d) {
    const double v = categories[static_cast<std::size_t>(d)].valeur;
    sansTimbre[static_cast<std::size_t>(d)] =
        v > 0.0 ? (d == dernier ? 0.009 : 0.9) * v : -std::numeric_limits<double>::infinity();
  }
  Soluce soluce;
  for (int j = 0; j <= dernier; ++j) {
    double reste = Prix;
    soluce.Nombre = 0;
    soluce.Categories = 0;
    soluce.composition.clear();
    for (int k = 0; k <= dernier; ++k) {
      const int d = (j + k) % (dernier + 1);
      const CategorieTimbre& categorie = categories[static_cast<std::size_t>(d)];
      if (reste < sansTimbre[static_cast<std::size_t>(d)]) {
        continue;
      }
      // The smallest kind covers what is left; the others only fit whole into it.
      double n = std::floor(reste / categorie.valeur + (d == dernier ? 0.99 : 0.001));
      if (!(n > 0.0)) {
        continue;
      }
      n = std::min(n, static_cast<double>(categorie.quantite));
      reste = ArrondiDeuxDecimalesPair(reste - n * categorie.valeur);
      const int nombre = static_cast<int>(n);
      soluce.Nombre += nombre;
      soluce.Categories += 1;
      if (categorie.francs != 0.0) {
        soluce.composition.push_back({0.0, categorie.francs, nombre, categorie.ligneStock});
      } else {
        soluce.composition.push_back({categorie.valeur, 0.0, nombre, categorie.ligneStock});
      }
      if (reste == 0.0) {
        break;
      }
    }
    // A pass that took no stamp pays nothing, even when a negative price leaves no rest.
    if (reste <= 0.0 && soluce.Nombre > 0) {
      soluce.Valeur = Prix - reste;
      liste.ajouter(soluce);
    }
  }
}

void Recherche::methode2(double Prix, const StockTimbres& stock, ListeSoluces& liste)
{
  liste.viderAuxEntetes();
  construireCategories(stock);
  if (TableauCategories_.empty()) {
    return;
  }
  if (graine_) {
    generateur_.seed(*graine_);
  } else if (!amorce_) {
    // One engine for the solver's life: a system source at every keystroke costs more than
    // the search itself.
    generateur_.seed(std::random_device{}());
    amorce_ = true;
  }
  tritableau(0, static_cast<int>(TableauCategories_.size()) - 1);
  passes(Prix, TableauCategories_, liste);
  liste.retirerDoublonsVoisins();
}

} // namespace oblitrix
