// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/SortieTarif.h"

#include "tariffs/Affranchissement.h"
#include "tariffs/Nombres.h"

#include <string>

namespace oblitrix::cli {

nlohmann::json ObjetTarif(const Affranchissement& a)
{
  const bool inconnu = a.Prix() == Affranchissement::Inconnu;
  return {
      {"prix", a.Prix()},
      {"montant", inconnu ? 0.0 : ValeurNumerique(a.Prix())},
      {"poids_maximum", a.zone().Libelsoluce[5].texte},
      {"message", inconnu ? a.zone().Label15 : std::string()},
      {"tableau", std::string(NomDuTableau(a.TableauCalcule()))},
      {"colonne", a.ColonneCalculee()},
      {"ligne", a.LigneCalculee()},
  };
}

} // namespace oblitrix::cli
