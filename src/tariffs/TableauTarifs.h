// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace oblitrix {

// A rectangular table of UTF-8 cell texts: row 0 the headings, column 0 the weight limits of a
// tariff (or the names of the destination table). Cells outside the table read as empty.
class TableauTarifs
{
public:
  // Rows are counted with 16-bit integers in the files' world: never more than this.
  static constexpr int LignesMaximum = 32767;
  // No table of the program comes near a million cells: a file asking for more is not read
  // beyond them, rather than exhausting the memory.
  static constexpr std::int64_t CellulesMaximum = std::int64_t{1} << 20;

  TableauTarifs() = default;
  TableauTarifs(int lignes, int colonnes);

  int lignes() const { return lignes_; }
  int colonnes() const { return colonnes_; }

  // Enlarges the table to at least these counts; never shrinks it. New cells are empty.
  void agrandir(int lignes, int colonnes);

  // Sets the exact size (the destination table is reduced to its heading row before reading).
  // Cells kept keep their text; new cells are empty.
  void redimensionner(int lignes, int colonnes);

  // The text of a cell; empty outside the table.
  const std::string& cellule(int ligne, int colonne) const;

  // Writes a cell, enlarging the table first when the cell lies outside it. A cell that
  // would take the table beyond CellulesMaximum is not written.
  void fixerCellule(int ligne, int colonne, std::string texte);

  // The last weight bracket: the last row from 1 on whose column 0 is not empty, 0 when none.
  // A table keeps the rows of a longer file read before, or its initial empty rows: those
  // rows are not brackets.
  int derniereTranche() const;

  // The weight limit of a row's column 0 in whole grams (halves to even, 0 for an empty cell).
  // Column 0 is read once and kept until a cell or the size changes.
  std::int32_t limitePoids(int ligne) const;

  // The row of a weight among the brackets 1 to derniere: the last whose limit is at most the
  // weight, or the one after it when that limit is below the weight; 1 when every limit is
  // above it. Found by halving when the limits rise, row after row from derniere otherwise.
  int ligneDuPoids(double poids, int derniere) const;

  bool operator==(const TableauTarifs& autre) const;

private:
  void lireLimites() const;

  int lignes_ = 0;
  int colonnes_ = 0;
  // Cells kept per row, at least colonnes_: a table widened one cell at a time (a long line
  // of a file) then moves its cells a few times only, not at every new column.
  int pas_ = 0;
  std::vector<std::string> cellules_; // row after row, pas_ cells each, empty past colonnes_
  // Column 0 as weight limits, empty until read; from row 1 to row croissantesJusqua_ they
  // never go down (the empty rows a table may keep past its brackets read as 0).
  mutable std::vector<std::int32_t> limites_;
  mutable int croissantesJusqua_ = 0;
};

} // namespace oblitrix
