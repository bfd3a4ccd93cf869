// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ModeleGrille.h"

#include "solver/ListeSoluces.h"

#include <algorithm>

namespace oblitrix {

ModeleGrille::ModeleGrille(QObject* parent) : QAbstractTableModel(parent) {}

int ModeleGrille::rowCount(const QModelIndex& parent) const
{
  // A flat table: no index has children.
  return parent.isValid() ? 0 : static_cast<int>(lignes_.size());
}

int ModeleGrille::columnCount(const QModelIndex& parent) const
{
  return parent.isValid() ? 0 : static_cast<int>(entetes_.size());
}

QString ModeleGrille::texte(int ligne, int colonne) const
{
  // Outside the table the text is empty, as it is for a missing caption.
  if (ligne < 0 || ligne >= rowCount() || colonne < 0 || colonne >= columnCount()) {
    return {};
  }
  return lignes_[static_cast<std::size_t>(ligne)].value(colonne);
}

QString ModeleGrille::entete(int colonne) const
{
  return entetes_.value(colonne);
}

QVariant ModeleGrille::data(const QModelIndex& index, int role) const
{
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) {
    return {};
  }
  switch (role) {
  case Qt::DisplayRole:
    return texte(index.row(), index.column());
  case Qt::ToolTipRole:
    // Without bulles_, or on an empty cell, the tool tip falls through to autreDonnee, which lets
    // a subclass give its own.
    if (bulles_ && !texte(index.row(), index.column()).isEmpty()) {
      return texte(index.row(), index.column());
    }
    break;
  case Qt::TextAlignmentRole:
    return QVariant::fromValue(alignement(index.row(), index.column()));
  default:
    break;
  }
  return autreDonnee(index.row(), index.column(), role);
}

QVariant ModeleGrille::headerData(int section, Qt::Orientation orientation, int role) const
{
  // Row headers and out-of-range sections keep the base class's default.
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) {
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  switch (role) {
  case Qt::DisplayRole:
    return entete(section);
  case Qt::ToolTipRole:
    return bulles_ && !entete(section).isEmpty() ? QVariant(entete(section)) : QVariant();
  default:
    return {};
  }
}

Qt::Alignment ModeleGrille::alignement(int ligne, int colonne) const
{
  return (EstUnNombre(texte(ligne, colonne).toStdString()) ? Qt::AlignRight : Qt::AlignLeft) |
         Qt::AlignVCenter;
}

QVariant ModeleGrille::autreDonnee(int, int, int) const
{
  return {};
}

// Each row is padded with empty texts or cut to the caption count: with 3 captions, {"a"} becomes
// {"a", "", ""} and a row of 5 keeps its first 3.
void ModeleGrille::remplacer(QStringList entetes, std::vector<QStringList> lignes)
{
  const auto colonnes = entetes.size();
  for (QStringList& ligne : lignes) {
    while (ligne.size() < colonnes) {
      ligne.append(QString());
    }
    ligne.resize(colonnes);
  }
  // Only a change of shape resets the view. Same shape sends finer signals, so the current row and
  // the scrolling stay.
  if (colonnes != entetes_.size() || lignes.size() != lignes_.size()) {
    // Another table: the view starts it afresh.
    beginResetModel();
    entetes_ = std::move(entetes);
    lignes_ = std::move(lignes);
    endResetModel();
    return;
  }
  // Both lists have the same size and differ somewhere, so both scans stop on a differing column.
  // For old {A, B, C} and new {A, X, C}, premiere and derniere are both 1.
  if (entetes != entetes_) {
    int premiere = 0;
    while (entetes[premiere] == entetes_[premiere]) {
      ++premiere;
    }
    int derniere = static_cast<int>(colonnes) - 1;
    while (entetes[derniere] == entetes_[derniere]) {
      --derniere;
    }
    entetes_ = std::move(entetes);
    emit headerDataChanged(Qt::Horizontal, premiere, derniere);
  }
  // Unchanged rows send nothing. A changed row is announced across all its columns.
  for (std::size_t l = 0; l < lignes.size(); ++l) {
    if (lignes[l] != lignes_[l]) {
      lignes_[l] = std::move(lignes[l]);
      const int ligne = static_cast<int>(l);
      emit dataChanged(index(ligne, 0), index(ligne, static_cast<int>(colonnes) - 1));
    }
  }
}

} // namespace oblitrix
