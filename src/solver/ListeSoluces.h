// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "solver/Soluce.h"

// The list of solutions as its grid shows it: a heading row, then one row of texts per
// solution (Valeur, Nombre, Catégories and the hidden composition text).
namespace oblitrix {

class ListeSoluces
{
public:
  static constexpr int NombreColonnes = 4;
  static constexpr int ColonneValeur = 0;
  static constexpr int ColonneNombre = 1;
  static constexpr int ColonneCategories = 2;
  static constexpr int ColonneComposition = 3;

  using Ligne = std::array<std::string, NombreColonnes>;

  ListeSoluces();

  // Back to the heading row alone, headings rewritten (which removes any sort mark).
  void viderAuxEntetes();

  // Empties the rows but leaves the headings as they are.
  void viderLignes();

  void ajouter(const Soluce& soluce);
  void ajouterLigne(Ligne ligne);

  // Rows of the grid, the heading row included: a list holds a solution from 2 rows on.
  int nombreLignes() const { return static_cast<int>(lignes_.size()) + 1; }
  bool contientSolution() const { return !lignes_.empty(); }

  // Row 0 is the heading row; outside cells read as empty.
  const std::string& cellule(int ligne, int colonne) const;
  // The composition of solution row ligne as the search found it, stock rows included; empty
  // for a row added as texts alone or outside the list.
  const std::vector<LigneSoluce>& composition(int ligne) const;
  const std::string& entete(int colonne) const { return cellule(0, colonne); }

  // Removes each row whose four cells equal those of the row kept just before it.
  void retirerDoublonsVoisins();

  // The order in which solutions are offered: fewer stamps first, then the smaller total,
  // found order otherwise.
  void ordonner();

  // A click on the heading of column c: toggles the direction with the ">"/"<" marks, then
  // sorts on column c and every column to its right. Does nothing without a solution.
  void trierParColonne(int colonne);

private:
  // A row's numbers and the texts written from them, built when first read: most rows of a
  // search are never shown. A row added as texts has no numbers.
  struct Rangee
  {
    mutable std::optional<Ligne> textes;
    bool avecNombres = false;
    double valeur = 0.0;
    int nombre = 0;
    int categories = 0;
    std::vector<LigneSoluce> composition;
    // The Nombre and Valeur cells as numbers, for the order of ordonner.
    double cleNombre = 0.0;
    double cleValeur = 0.0;

    const Ligne& lue() const;
  };

  // Whether two rows show the same four cells.
  static bool memesCellules(const Rangee& a, const Rangee& b);

  Ligne entetes_;
  std::vector<Rangee> lignes_;
};

// Whether a cell reads as a number for sorting: an optional sign, digits and one decimal
// separator (point or comma), nothing else but surrounding blanks.
bool EstUnNombre(const std::string& texte);

} // namespace oblitrix
