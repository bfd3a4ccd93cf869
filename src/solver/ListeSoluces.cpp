#include "solver/ListeSoluces.h"

#include <algorithm>

#include "tariffs/Nombres.h"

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
  lignes_.push_back({{FormatDeuxDecimales(soluce.Valeur), std::to_string(soluce.Nombre),
                      std::to_string(soluce.Categories), TexteComposition(soluce.composition)},
                     soluce.composition});
}

void ListeSoluces::ajouterLigne(Ligne ligne)
{
  lignes_.push_back({std::move(ligne), {}});
}

const std::string& ListeSoluces::cellule(int ligne, int colonne) const
{
  if (colonne < 0 || colonne >= NombreColonnes || ligne < 0 || ligne >= nombreLignes()) {
    return texteVide;
  }
  if (ligne == 0) {
    return entetes_[static_cast<std::size_t>(colonne)];
  }
  return lignes_[static_cast<std::size_t>(ligne - 1)].textes[static_cast<std::size_t>(colonne)];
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
  lignes_.erase(std::unique(lignes_.begin(), lignes_.end(),
                            [](const Rangee& a, const Rangee& b) { return a.textes == b.textes; }),
                lignes_.end());
}

void ListeSoluces::ordonner()
{
  std::stable_sort(lignes_.begin(), lignes_.end(), [](const Rangee& ra, const Rangee& rb) {
    const Ligne& a = ra.textes;
    const Ligne& b = rb.textes;
    const double na = ValeurNumerique(a[ColonneNombre]);
    const double nb = ValeurNumerique(b[ColonneNombre]);
    if (na != nb) {
      return na < nb;
    }
    return ValeurNumerique(a[ColonneValeur]) < ValeurNumerique(b[ColonneValeur]);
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
      const int ordre = comparerCellules(a.textes[static_cast<std::size_t>(c)],
                                         b.textes[static_cast<std::size_t>(c)]);
      if (ordre != 0) {
        return descendant ? ordre > 0 : ordre < 0;
      }
    }
    return false;
  });
}

} // namespace oblitrix
