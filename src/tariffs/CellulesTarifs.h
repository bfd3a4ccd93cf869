// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/ControleCellule.h"

#include <string_view>

// What each cell of the tariff tables and of the destination table may hold: the rules the
// readers of the six files, the update's check and the tariff editor share.
namespace oblitrix {

// No tariff of La Poste comes near these: a larger number is a spoiled cell.
inline constexpr double PrixMaximum = 99'999.99;
inline constexpr double PoidsMaximum = 999'999'999.0;

// A tariff file's line as written: no control character but the TAB between cells.
RefusCellule RefusLigneTarif(std::string_view ligne);

// A cell of a tariff table, blanks around it removed. Row 0 holds the headings (any text),
// column 0 the weight limits in grams (empty for a row without bracket), the other cells
// prices in euros. An empty price cell, like 0,00, means the service is not offered there.
RefusCellule RefusCelluleTarif(int ligne, int colonne, std::string_view texte);

// The weight limit of a bracket a complete table must have (the update's files): a number
// above 0.
RefusCellule RefusPoidsExige(std::string_view texte);

// A field of "Destinations.txt": any text without control character (the last field may hold
// further TABs).
RefusCellule RefusChampDestination(std::string_view texte, bool dernier);

} // namespace oblitrix
