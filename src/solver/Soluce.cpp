// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/Soluce.h"

#include "base/Nombres.h"

namespace oblitrix {

std::string NombreComposition(double valeur)
{
  std::string texte = TexteDecimal(valeur, '.');
  if (texte.starts_with("0.")) {
    texte.erase(0, 1);
  } else if (texte.starts_with("-0.")) {
    texte.erase(1, 1);
  }
  return texte;
}

std::string TexteComposition(const std::vector<LigneSoluce>& composition)
{
  std::string texte;
  for (const LigneSoluce& ligne : composition) {
    for (double nombre : {ligne.euros, ligne.francs, static_cast<double>(ligne.nombre)}) {
      texte += ' ';
      texte += NombreComposition(nombre);
    }
  }
  return texte;
}

} // namespace oblitrix
