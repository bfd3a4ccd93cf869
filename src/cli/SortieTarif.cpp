// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/SortieTarif.h"

#include "base/Nombres.h"
#include "tariffs/Affranchissement.h"

#include <algorithm>
#include <string>

namespace oblitrix::cli {

nlohmann::json NombreMontant(double valeur)
{
  return ValeurDeuxDecimales(valeur);
}

nlohmann::json NombreDuTexte(const std::string& texte)
{
  if (std::none_of(texte.begin(), texte.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return nullptr;
  }
  return NombreMontant(ValeurNumerique(texte));
}

nlohmann::json ObjetTarif(const Affranchissement& a)
{
  const bool inconnu = a.Prix() == Affranchissement::Inconnu;
  const std::string& poidsMaximum = a.zone().Libelsoluce[5].texte;
  return {
      {"prix", a.Prix()},
      {"prix_num", inconnu ? nlohmann::json(nullptr) : NombreDuTexte(a.Prix())},
      {"montant", inconnu ? 0.0 : ValeurNumerique(a.Prix())},
      {"poids_maximum", poidsMaximum},
      {"poids_maximum_num", NombreDuTexte(poidsMaximum)},
      {"message", inconnu ? a.zone().Label15 : std::string()},
      {"raison", inconnu ? a.zone().RaisonRefus : std::string()},
      {"tableau", std::string(NomDuTableau(a.TableauCalcule()))},
      {"colonne", a.ColonneCalculee()},
      {"ligne", a.LigneCalculee()},
  };
}

} // namespace oblitrix::cli
