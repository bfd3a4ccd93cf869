// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace oblitrix {

// A day of the calendar, without time or time zone.
struct DateCivile
{
  int annee = 0;
  int mois = 0; // 1 to 12
  int jour = 0; // 1 to the month's length

  auto operator<=>(const DateCivile&) const = default;
};

// Whether the day exists in the Gregorian calendar.
bool DateValide(DateCivile date);

// The first date written in the text as a French date ("1er janvier 2027", "15 mars 2027",
// month names with or without their accents, any case) or as "01/01/2027"; none when the text
// holds no valid date.
std::optional<DateCivile> LireDateCivile(std::string_view texte);

// "2027-01-01" (ISO 8601, exactly ten characters) as a valid day; none otherwise.
std::optional<DateCivile> LireDateIso(std::string_view texte);

// The date as the tariff lines write it: "1er janvier 2027", "15 mars 2027".
std::string TexteDateCivile(DateCivile date);

// Today on this machine's local calendar.
DateCivile AujourdhuiSysteme();

} // namespace oblitrix
