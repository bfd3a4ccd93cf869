// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/DateCivile.h"

#include <optional>
#include <string>
#include <string_view>

namespace oblitrix {

// La Poste changes its prices every 1 January: tariffs dated in year N are out of date from
// 1 January N + 1 on. Gives N when today is on or after that day; none when the tariffs are
// still current or their date line holds no date that can be read.
std::optional<int> AnneeDesTarifsAnciens(std::string_view datetarif, DateCivile aujourdhui);

// "Ces tarifs datent de 2026 : vérifiez les prix en vigueur"
std::string MessageTarifsAnciens(int annee);

} // namespace oblitrix
