// SPDX-License-Identifier: GPL-3.0-or-later
#include "tariffs/AncienneteTarifs.h"

namespace oblitrix {

std::optional<int> AnneeDesTarifsAnciens(std::string_view datetarif, DateCivile aujourdhui)
{
  const std::optional<DateCivile> date = LireDateCivile(datetarif);
  if (!date || aujourdhui < DateCivile{date->annee + 1, 1, 1}) {
    return std::nullopt;
  }
  return date->annee;
}

std::string MessageTarifsAnciens(int annee)
{
  return "Ces tarifs datent de " + std::to_string(annee) + " : vérifiez les prix en vigueur";
}

} // namespace oblitrix
