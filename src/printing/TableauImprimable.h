// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace oblitrix {

// Where a text stands in its room: from the left edge, against the right edge (amounts), or
// in the middle (headings).
enum class Alignement { Gauche, Droite, Centre };

// A table as a report prints it: cell texts by row and column, row 0 the headings; a column
// whose on-screen width is 0 (or less) is hidden and takes no room, the others take the room
// their texts need. Lines of text may stand between the title and the table (avant) and after
// the table (apres).
struct TableauImprimable
{
  std::vector<double> largeurs;
  std::vector<std::vector<std::string>> lignes;
  // How each column's cells stand (the headings are centred); Gauche for a column not given.
  std::vector<Alignement> alignements;
  std::vector<std::string> avant;
  std::vector<std::string> apres;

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

  Alignement alignement(std::size_t colonne) const
  {
    return colonne < alignements.size() ? alignements[colonne] : Alignement::Gauche;
  }
};

} // namespace oblitrix
