// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/ForceBrute.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <tuple>

namespace oblitrix::test {

namespace {

struct Candidat
{
  std::int64_t total = 0;
  std::tuple<int, int, int> cout; // permanent stamps, euro stamps, kinds
  std::vector<int> nombres;       // stamps of each kind, kinds largest first
};

// Whether a beats b for the same number of stamps.
bool meilleur(const Candidat& a, const Candidat& b)
{
  if (a.total != b.total) {
    return a.total < b.total;
  }
  if (a.cout != b.cout) {
    return a.cout < b.cout;
  }
  // The fewest stamps of the last kind first, then of the one before it.
  return std::lexicographical_compare(a.nombres.rbegin(), a.nombres.rend(), b.nombres.rbegin(),
                                      b.nombres.rend());
}

} // namespace

std::vector<Soluce> CompromisParForceBrute(const std::vector<SorteExacte>& toutes,
                                           std::int64_t prix, int maxTimbres)
{
  std::vector<SorteExacte> sortes;
  std::copy_if(toutes.begin(), toutes.end(), std::back_inserter(sortes),
               [](const SorteExacte& s) { return s.centimes > 0 && s.quantite > 0; });
  std::stable_sort(sortes.begin(), sortes.end(), [](const SorteExacte& a, const SorteExacte& b) {
    return a.centimes > b.centimes;
  });
  std::vector<std::optional<Candidat>> parNombre(static_cast<std::size_t>(maxTimbres) + 1);
  Candidat courant;
  courant.nombres.assign(sortes.size(), 0);
  std::function<void(std::size_t, int)> parcourir = [&](std::size_t i, int nombre) {
    if (i == sortes.size()) {
      if (nombre == 0 || courant.total < prix) {
        return;
      }
      Candidat c = courant;
      int permanents = 0;
      int euros = 0;
      int genres = 0;
      for (std::size_t j = 0; j < sortes.size(); ++j) {
        const int m = c.nombres[j];
        genres += m > 0 ? 1 : 0;
        permanents += sortes[j].nature == NatureTimbre::Permanent ? m : 0;
        euros += sortes[j].nature == NatureTimbre::Euros ? m : 0;
      }
      c.cout = {permanents, euros, genres};
      auto& meilleurIci = parNombre[static_cast<std::size_t>(nombre)];
      if (!meilleurIci || meilleur(c, *meilleurIci)) {
        meilleurIci = std::move(c);
      }
      return;
    }
    for (int m = 0; m <= sortes[i].quantite && nombre + m <= maxTimbres; ++m) {
      courant.nombres[i] = m;
      courant.total += m * sortes[i].centimes;
      parcourir(i + 1, nombre + m);
      courant.total -= m * sortes[i].centimes;
    }
    courant.nombres[i] = 0;
  };
  parcourir(0, 0);

  std::vector<Soluce> resultat;
  std::optional<std::int64_t> avant;
  for (int k = 1; k <= maxTimbres; ++k) {
    const auto& c = parNombre[static_cast<std::size_t>(k)];
    if (!c || (avant && c->total >= *avant)) {
      continue;
    }
    avant = c->total;
    Soluce s;
    s.Valeur = static_cast<double>(c->total) / 100.0;
    s.Nombre = k;
    for (std::size_t j = 0; j < sortes.size(); ++j) {
      if (c->nombres[j] > 0) {
        s.composition.push_back(
            {sortes[j].euros, sortes[j].francs, c->nombres[j], sortes[j].ligneStock});
      }
    }
    s.Categories = static_cast<int>(s.composition.size());
    resultat.push_back(std::move(s));
  }
  return resultat;
}

std::string TexteDesCompromis(const std::vector<Soluce>& soluces)
{
  std::ostringstream flux;
  for (const Soluce& s : soluces) {
    flux << s.Valeur << " (" << s.Nombre << " timbres, " << s.Categories << " sortes) :";
    for (const LigneSoluce& l : s.composition) {
      flux << ' ' << l.nombre << " x " << l.euros << "/" << l.francs << " [" << l.ligneStock << "]";
    }
    flux << '\n';
  }
  return flux.str();
}

} // namespace oblitrix::test
