// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <algorithm>
#include <vector>

namespace oblitrix {

// A table of texts from the core, shown read-only by a QTableView: its captions and rows are a
// copy the window takes at each refresh, and the view hears only of what changed, so that its
// current row, its scrolling and a screen reader's place stay where they were.
class ModeleGrille : public QAbstractTableModel
{
  Q_OBJECT

public:
  explicit ModeleGrille(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

  // The text of a row (from 0, the captions not counted) and of a caption.
  QString texte(int ligne, int colonne) const;
  QString entete(int colonne) const;

  // Each cell, and each caption, also as its tool tip: the whole text of a narrow column.
  void definirBulles(bool bulles) { bulles_ = bulles; }

protected:
  // Puts in these captions and rows, each row with one text per column; as many columns as
  // captions.
  void remplacer(QStringList entetes, std::vector<QStringList> lignes);
  // Takes the first colonnes columns of the first lignes rows of a core table whose row 0 holds
  // the captions (cellule(ligne, colonne)).
  template <class Table> void copier(const Table& table, int lignesTable, int colonnes)
  {
    QStringList entetes;
    std::vector<QStringList> lignes(static_cast<std::size_t>(std::max(lignesTable - 1, 0)));
    for (int c = 0; c < colonnes; ++c) {
      entetes.append(QString::fromStdString(table.cellule(0, c)));
      for (int l = 1; l < lignesTable; ++l) {
        lignes[static_cast<std::size_t>(l - 1)].append(QString::fromStdString(table.cellule(l, c)));
      }
    }
    remplacer(std::move(entetes), std::move(lignes));
  }
  // The alignment of a cell: numbers to the right, texts to the left, as a grid aligns cells of
  // no stated alignment.
  virtual Qt::Alignment alignement(int ligne, int colonne) const;
  // What a table adds to its cells (a background, a tool tip...); nothing by default.
  virtual QVariant autreDonnee(int ligne, int colonne, int role) const;

private:
  QStringList entetes_;
  std::vector<QStringList> lignes_;
  bool bulles_ = false;
};

} // namespace oblitrix
