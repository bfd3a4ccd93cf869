// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>
#include <vector>

// The detail of the solution shown: one row per stamp kind to stick ("€", "F", "Qtté",
// "V.P."), under a heading row.
namespace oblitrix {

class DetailSoluce
{
public:
  static constexpr int NombreColonnes = 4;
  using Ligne = std::array<std::string, NombreColonnes>;

  // Back to the heading row alone.
  void viderAuxEntetes()
  {
    lignes_.clear();
    lignesStock_.clear();
  }
  // ligneStock: the stock row the stamps come from, 0 when unknown.
  void ajouterLigne(Ligne ligne, int ligneStock = 0)
  {
    lignes_.push_back(std::move(ligne));
    lignesStock_.push_back(ligneStock);
  }

  // Rows of the grid, the heading row included.
  int nombreLignes() const { return static_cast<int>(lignes_.size()) + 1; }
  bool vide() const { return lignes_.empty(); }

  // Row 0 is the heading row; outside cells read as empty.
  const std::string& cellule(int ligne, int colonne) const;
  // The stock row of detail row ligne (from 1), 0 when unknown.
  int ligneStock(int ligne) const
  {
    return ligne >= 1 && ligne < nombreLignes() ? lignesStock_[static_cast<std::size_t>(ligne - 1)]
                                                : 0;
  }

private:
  std::vector<Ligne> lignes_;
  std::vector<int> lignesStock_;
};

} // namespace oblitrix
