// SPDX-License-Identifier: GPL-3.0-or-later
#include "tariffs/TableauTarifs.h"

#include "base/Nombres.h"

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
  const int lignesGardees = std::min(lignes, lignes_);
  if (colonnes > pas_) {
    const int pas = std::max(colonnes, std::min(pas_ * 2, LignesMaximum));
    std::vector<std::string> nouvelles(static_cast<std::size_t>(lignes) * pas);
    for (int l = 0; l < lignesGardees; ++l) {
      for (int c = 0; c < colonnes_; ++c) {
        nouvelles[static_cast<std::size_t>(l) * pas + c] =
            std::move(cellules_[static_cast<std::size_t>(l) * pas_ + c]);
      }
    }
    cellules_ = std::move(nouvelles);
    pas_ = pas;
  } else {
    // Columns given up are emptied, so that widening again shows them empty. Only a
    // narrowing walks the rows: adding a row must not, or reading a file is quadratic.
    for (int l = 0; colonnes < colonnes_ && l < lignesGardees; ++l) {
      for (int c = colonnes; c < colonnes_; ++c) {
        cellules_[static_cast<std::size_t>(l) * pas_ + c].clear();
      }
    }
    // New rows at the end: the vector's own growth keeps reading a long file linear.
    cellules_.resize(static_cast<std::size_t>(lignes) * pas_);
  }
  lignes_ = lignes;
  colonnes_ = colonnes;
  limites_.clear();
}

const std::string& TableauTarifs::cellule(int ligne, int colonne) const
{
  if (ligne < 0 || colonne < 0 || ligne >= lignes_ || colonne >= colonnes_) {
    return texteVide();
  }
  return cellules_[static_cast<std::size_t>(ligne) * pas_ + colonne];
}

void TableauTarifs::fixerCellule(int ligne, int colonne, std::string texte)
{
  if (ligne < 0 || colonne < 0 || ligne >= LignesMaximum || colonne >= LignesMaximum) {
    return;
  }
  const std::int64_t lignesApres = std::max(ligne + 1, lignes_);
  const std::int64_t colonnesApres = std::max(colonne + 1, colonnes_);
  if (lignesApres * colonnesApres > CellulesMaximum) {
    return;
  }
  agrandir(ligne + 1, colonne + 1);
  cellules_[static_cast<std::size_t>(ligne) * pas_ + colonne] = std::move(texte);
  if (colonne == 0) {
    limites_.clear();
  }
}

void TableauTarifs::lireLimites() const
{
  limites_.resize(static_cast<std::size_t>(lignes_));
  croissantesJusqua_ = std::min(lignes_ - 1, 1);
  bool croissantes = true;
  for (int l = 0; l < lignes_; ++l) {
    const std::size_t i = static_cast<std::size_t>(l);
    limites_[i] = EntierSature<std::int32_t>(ArrondiPair(ValeurNumerique(cellule(l, 0))));
    croissantes = croissantes && (l < 2 || limites_[i] >= limites_[i - 1]);
    if (croissantes && l >= 1) {
      croissantesJusqua_ = l;
    }
  }
}

std::int32_t TableauTarifs::limitePoids(int ligne) const
{
  if (ligne < 0 || ligne >= lignes_) {
    return 0;
  }
  if (limites_.empty()) {
    lireLimites();
  }
  return limites_[static_cast<std::size_t>(ligne)];
}

int TableauTarifs::ligneDuPoids(double poids, int derniere) const
{
  derniere = std::min(derniere, lignes_ - 1);
  if (derniere < 1) {
    return 1;
  }
  if (limites_.empty()) {
    lireLimites();
  }
  const auto debut = limites_.begin() + 1;
  const auto fin = limites_.begin() + derniere + 1;
  int r = 0; // the last row from 1 to derniere whose limit is at most the weight, 0 when none
  if (derniere <= croissantesJusqua_) {
    r = static_cast<int>(
            std::upper_bound(debut, fin, poids,
                             [](double p, std::int32_t l) { return p < static_cast<double>(l); }) -
            limites_.begin()) -
        1;
  } else {
    r = derniere;
    while (r > 0 && static_cast<double>(limites_[static_cast<std::size_t>(r)]) > poids) {
      --r;
    }
  }
  if (r == 0) {
    return 1;
  }
  return static_cast<double>(limites_[static_cast<std::size_t>(r)]) == poids ? r : r + 1;
}

bool TableauTarifs::operator==(const TableauTarifs& autre) const
{
  if (lignes_ != autre.lignes_ || colonnes_ != autre.colonnes_) {
    return false;
  }
  for (int l = 0; l < lignes_; ++l) {
    for (int c = 0; c < colonnes_; ++c) {
      if (cellule(l, c) != autre.cellule(l, c)) {
        return false;
      }
    }
  }
  return true;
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
