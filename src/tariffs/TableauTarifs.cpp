#include "tariffs/TableauTarifs.h"

#include <algorithm>
#include <utility>

namespace oblitrix {

namespace {

const std::string& texteVide()
{
  static const std::string vide;
  return vide;
}

int borne(int n, int maximum)
{
  return std::clamp(n, 0, maximum);
}

} // namespace

TableauTarifs::TableauTarifs(int lignes, int colonnes)
{
  redimensionner(lignes, colonnes);
}

void TableauTarifs::agrandir(int lignes, int colonnes)
{
  redimensionner(std::max(lignes, lignes_), std::max(colonnes, colonnes_));
}

void TableauTarifs::redimensionner(int lignes, int colonnes)
{
  lignes = borne(lignes, LignesMaximum);
  colonnes = borne(colonnes, LignesMaximum);
  if (lignes == lignes_ && colonnes == colonnes_) {
    return;
  }
  std::vector<std::string> nouvelles(static_cast<std::size_t>(lignes) * colonnes);
  const int lignesGardees = std::min(lignes, lignes_);
  const int colonnesGardees = std::min(colonnes, colonnes_);
  for (int l = 0; l < lignesGardees; ++l) {
    for (int c = 0; c < colonnesGardees; ++c) {
      nouvelles[static_cast<std::size_t>(l) * colonnes + c] =
          std::move(cellules_[static_cast<std::size_t>(l) * colonnes_ + c]);
    }
  }
  cellules_ = std::move(nouvelles);
  lignes_ = lignes;
  colonnes_ = colonnes;
}

const std::string& TableauTarifs::cellule(int ligne, int colonne) const
{
  if (ligne < 0 || colonne < 0 || ligne >= lignes_ || colonne >= colonnes_) {
    return texteVide();
  }
  return cellules_[static_cast<std::size_t>(ligne) * colonnes_ + colonne];
}

void TableauTarifs::fixerCellule(int ligne, int colonne, std::string texte)
{
  if (ligne < 0 || colonne < 0 || ligne >= LignesMaximum || colonne >= LignesMaximum) {
    return;
  }
  agrandir(ligne + 1, colonne + 1);
  cellules_[static_cast<std::size_t>(ligne) * colonnes_ + colonne] = std::move(texte);
}

int TableauTarifs::derniereTranche() const
{
  int ligne = lignes_ - 1;
  while (ligne > 0 && cellule(ligne, 0).empty()) {
    --ligne;
  }
  return std::max(ligne, 0);
}

} // namespace oblitrix
