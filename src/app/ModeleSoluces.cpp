// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ModeleSoluces.h"

#include "solver/ListeSoluces.h"

namespace oblitrix {

ModeleSoluces::ModeleSoluces(const ListeSoluces& liste, QObject* parent)
    : ModeleGrille(parent), liste_(liste)
{
  actualiser();
}

void ModeleSoluces::actualiser()
{
  // The composition, the list's fourth column, is the solver's: not shown.
  copier(liste_, liste_.nombreLignes(), ListeSoluces::ColonneComposition);
}

} // namespace oblitrix
