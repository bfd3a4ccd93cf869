// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/DetailSoluce.h"

namespace oblitrix {

namespace {

const DetailSoluce::Ligne entetes{"€", "F", "Qtté", "V.P."};
const std::string texteVide;

} // namespace

const std::string& DetailSoluce::cellule(int ligne, int colonne) const
{
  if (colonne < 0 || colonne >= NombreColonnes || ligne < 0 || ligne >= nombreLignes()) {
    return texteVide;
  }
  if (ligne == 0) {
    return entetes[static_cast<std::size_t>(colonne)];
  }
  return lignes_[static_cast<std::size_t>(ligne - 1)][static_cast<std::size_t>(colonne)];
}

} // namespace oblitrix
