// SPDX-License-Identifier: GPL-3.0-or-later
#include "tariffs/CellulesTarifs.h"

#include <string>

namespace oblitrix {

RefusCellule RefusLigneTarif(std::string_view ligne)
{
  return RefusTexte(ligne, "la ligne", ligne.size(), true);
}

RefusCellule RefusCelluleTarif(int ligne, int colonne, std::string_view texte)
{
  if (ligne == 0) {
    return RefusTexte(texte, "le titre", texte.size());
  }
  if (colonne == 0) {
    return RefusNombre(texte, {"le poids", 0.0, PoidsMaximum, true, true});
  }
  return RefusNombre(texte, {"le prix", 0.0, PrixMaximum, true, true});
}

RefusCellule RefusPoidsExige(std::string_view texte)
{
  return RefusNombre(texte, {"le poids", 0.0, PoidsMaximum, false, false});
}

RefusCellule RefusChampDestination(std::string_view texte, bool dernier)
{
  return RefusTexte(texte, "le champ", texte.size(), dernier);
}

} // namespace oblitrix
