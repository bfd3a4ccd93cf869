// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace oblitrix {

// A table as a grid shows it: cell texts by row and column, and the on-screen width of each
// column (any unit, only the proportions count; a hidden column has width 0).
struct TableauImprimable
{
  std::vector<double> largeurs;
  std::vector<std::vector<std::string>> lignes;

  std::size_t nombreColonnes() const { return largeurs.size(); }
  std::size_t nombreLignes() const { return lignes.size(); }

  // A cell the table does not reach reads as empty text.
  const std::string& cellule(std::size_t ligne, std::size_t colonne) const
  {
    static const std::string vide;
    if (ligne >= lignes.size() || colonne >= lignes[ligne].size()) {
      return vide;
    }
    return lignes[ligne][colonne];
  }
};

} // namespace oblitrix
