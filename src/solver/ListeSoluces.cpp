// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/ListeSoluces.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/Nombres.h"

namespace oblitrix {

namespace {

const std::string texteVide;
const std::vector<LigneSoluce> compositionVide;

// Negative, zero or positive as a comes before, with or after b.
int comparerCellules(const std::string& a, const std::string& b)
{
  if (EstUnNombre(a) && EstUnNombre(b)) {
    const double x = ValeurNumerique(a);
    const double y = ValeurNumerique(b);
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

enum class Ecriture { Pareille, Differente, Inconnue };

// Whether two numbers of a composition are written alike. Equal numbers are. The nearest
// doubles to two different whole numbers of cents (below 1e13 euros) are not: the
// 15-significant-digit form of such a double is its number of cents exactly. Other pairs
// are left to their texts.
Ecriture ecrituresComparees(double x, double y)
{
  if (x == y) {
    return Ecriture::Pareille;
  }
  const auto auCentime = [](double v) {
    const double centimes = std::nearbyint(v * 100.0);
    return std::fabs(centimes) < 1e15 && centimes / 100.0 == v;
  };
  return auCentime(x) && auCentime(y) ? Ecriture::Differente : Ecriture::Inconnue;
}

} // namespace

bool EstUnNombre(const std::string& texte)
{
  std::size_t debut = texte.find_first_not_of(' ');
  if (debut == std::string::npos) {
    return false;
  }
  const std::size_t fin = texte.find_last_not_of(' ') + 1;
  std::size_t i = debut;
  if (texte[i] == '-' || texte[i] == '+') {
    ++i;
  }
  bool chiffre = false;
  bool separateur = false;
  for (; i < fin; ++i) {
    const char c = texte[i];
    if (c >= '0' && c <= '9') {
      chiffre = true;
    } else if ((c == ',' || c == '.') && !separateur) {
      separateur = true;
    } else {
      return false;
    }
  }
  return chiffre;
}

ListeSoluces::ListeSoluces()
{
  viderAuxEntetes();
}

void ListeSoluces::viderAuxEntetes()
{
  lignes_.clear();
  entetes_ = {"Valeur", "Nombre", "Catégories", ""};
}

void ListeSoluces::viderLignes()
{
  lignes_.clear();
}

void ListeSoluces::ajouter(const Soluce& soluce)
{
  Rangee& rangee = lignes_.emplace_back();
  rangee.avecNombres = true;
  rangee.valeur = soluce.Valeur;
  rangee.nombre = soluce.Nombre;
  rangee.categories = soluce.Categories;
  rangee.composition = soluce.composition;
  rangee.cleNombre = static_cast<double>(soluce.Nombre);
  rangee.cleValeur = ValeurDeuxDecimales(soluce.Valeur);
}

void ListeSoluces::ajouterLigne(Ligne ligne)
{
  Rangee& rangee = lignes_.emplace_back();
  rangee.cleNombre = ValeurNumerique(ligne[ColonneNombre]);
  rangee.cleValeur = ValeurNumerique(ligne[ColonneValeur]);
  rangee.textes = std::move(ligne);
}

const ListeSoluces::Ligne& ListeSoluces::Rangee::lue() const
{
  if (!textes) {
    textes = Ligne{FormatDeuxDecimales(valeur), std::to_string(nombre), std::to_string(categories),
                   TexteComposition(composition)};
  }
  return *textes;
}

bool ListeSoluces::memesCellules(const Rangee& a, const Rangee& b)
{
  if (a.avecNombres && b.avecNombres) {
    // Cells are written from the numbers alone: different counts, or a different number of
    // entries in the composition (three words each), show differently.
    if (a.nombre != b.nombre || a.categories != b.categories ||
        a.composition.size() != b.composition.size() || a.cleValeur != b.cleValeur) {
      return false;
    }
    // Two-decimal texts of at most 15 significant digits read back as different numbers
    // when they differ: below 1e12 equal keys mean equal Valeur cells.
    bool decide = std::fabs(a.cleValeur) < 1e12 || a.valeur == b.valeur;
    for (std::size_t i = 0; i < a.composition.size(); ++i) {
      const LigneSoluce& x = a.composition[i];
      const LigneSoluce& y = b.composition[i];
      for (const auto& [u, v] :
           {std::pair{x.euros, y.euros}, std::pair{x.francs, y.francs},
            std::pair{static_cast<double>(x.nombre), static_cast<double>(y.nombre)}}) {
        const Ecriture e = ecrituresComparees(u, v);
        if (e == Ecriture::Differente) {
          return false;
        }
        decide = decide && e == Ecriture::Pareille;
      }
    }
    if (decide) {
      return true;
    }
  }
  return a.lue() == b.lue();
}

const std::string& ListeSoluces::cellule(int ligne, int colonne) const
{
  if (colonne < 0 || colonne >= NombreColonnes || ligne < 0 || ligne >= nombreLignes()) {
    return texteVide;
  }
  if (ligne == 0) {
    return entetes_[static_cast<std::size_t>(colonne)];
  }
  return lignes_[static_cast<std::size_t>(ligne - 1)].lue()[static_cast<std::size_t>(colonne)];
}

const std::vector<LigneSoluce>& ListeSoluces::composition(int ligne) const
{
  if (ligne < 1 || ligne >= nombreLignes()) {
    return compositionVide;
  }
  return lignes_[static_cast<std::size_t>(ligne - 1)].composition;
}

void ListeSoluces::retirerDoublonsVoisins()
{
  // Rows are compared as shown: of two equal neighbours the first found stays.
  lignes_.erase(std::unique(lignes_.begin(), lignes_.end(), memesCellules), lignes_.end());
}

void ListeSoluces::ordonner()
{
  // The cells as numbers, read once when each row was added.
  std::stable_sort(lignes_.begin(), lignes_.end(), [](const Rangee& a, const Rangee& b) {
    if (a.cleNombre != b.cleNombre) {
      return a.cleNombre < b.cleNombre;
    }
    return a.cleValeur < b.cleValeur;
  });
}

void ListeSoluces::trierParColonne(int colonne)
{
  if (!contientSolution() || colonne < 0 || colonne >= NombreColonnes) {
    return;
  }
  const bool descendant = entetes_[static_cast<std::size_t>(colonne)].ends_with('>');
  for (std::string& entete : entetes_) {
    if (entete.ends_with('<') || entete.ends_with('>')) {
      entete.pop_back();
    }
  }
  entetes_[static_cast<std::size_t>(colonne)] += descendant ? '<' : '>';
  std::stable_sort(lignes_.begin(), lignes_.end(), [&](const Rangee& a, const Rangee& b) {
    for (int c = colonne; c < NombreColonnes; ++c) {
      const int ordre = comparerCellules(a.lue()[static_cast<std::size_t>(c)],
                                         b.lue()[static_cast<std::size_t>(c)]);
      if (ordre != 0) {
        return descendant ? ordre > 0 : ordre < 0;
      }
    }
    return false;
  });
}

} // namespace oblitrix
