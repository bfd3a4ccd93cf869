// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QString>
#include <QTableView>
#include <QTest>

namespace oblitrix::test {

// A grid of the window as a user sees it: its rows and cells, its captions, and where to click.

inline int lignes(const QTableView* grille)
{
  return grille->model()->rowCount();
}

inline QString cellule(const QTableView* grille, int ligne, int colonne)
{
  return grille->model()->index(ligne, colonne).data().toString();
}

inline QString entete(const QTableView* grille, int colonne)
{
  return grille->model()->headerData(colonne, Qt::Horizontal).toString();
}

// The place of a cell in the grid's viewport, scrolled into view first.
inline QRect placeCellule(QTableView* grille, int ligne, int colonne)
{
  const QModelIndex index = grille->model()->index(ligne, colonne);
  grille->scrollTo(index);
  return grille->visualRect(index);
}

// The place of a caption in the header's viewport.
inline QPoint placeEntete(const QTableView* grille, int colonne)
{
  const QHeaderView* entetes = grille->horizontalHeader();
  return {entetes->sectionViewportPosition(colonne) + entetes->sectionSize(colonne) / 2,
          entetes->height() / 2};
}

inline void cliquerCellule(QTableView* grille, int ligne, int colonne)
{
  QTest::mouseClick(grille->viewport(), Qt::LeftButton, {},
                    placeCellule(grille, ligne, colonne).center());
}

inline void cliquerEntete(QTableView* grille, int colonne)
{
  QTest::mouseClick(grille->horizontalHeader()->viewport(), Qt::LeftButton, {},
                    placeEntete(grille, colonne));
}

// The first row holding this text in this column, -1 when none does.
inline int ligneDe(const QTableView* grille, int colonne, const QString& texte)
{
  for (int l = 0; l < lignes(grille); ++l) {
    if (cellule(grille, l, colonne) == texte) {
      return l;
    }
  }
  return -1;
}

} // namespace oblitrix::test
