// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// What one stock row can be: a stamp's face value and a quantity a household holds. Every
// reader of the stock (the file, the editor's cells, the CSV, the journal) checks against these,
// so a sum of value × quantity over the 99 rows never overflows and never clips.
namespace oblitrix::BornesTimbre {

// Face value of one stamp, in euros or in francs (0,01 to 999,99).
inline constexpr double ValeurMinimum = 0.01;
inline constexpr double ValeurMaximum = 999.99;

// Stamps of one row.
inline constexpr std::int64_t QuantiteMaximum = 99'999;

} // namespace oblitrix::BornesTimbre
