// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace oblitrix {

// A UTF-8 text as a person compares it, whatever they typed: lower case, the French accents and
// ligatures dropped ("É" and "é" as "e", "œ" as "oe"), blanks run together into one space, none
// at the ends. "20g  Économique " and "20g economique" have the same form.
std::string FormeSansAccents(std::string_view texte);

} // namespace oblitrix
