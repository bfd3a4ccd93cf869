// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ModeleTarifs.h"

#include "tariffs/TableauTarifs.h"

namespace oblitrix {

// Empty until the first actualiser call, which the constructor does not make.
ModeleTarifs::ModeleTarifs(bool destinations, QObject* parent)
    : ModeleGrille(parent), destinations_(destinations)
{
}

void ModeleTarifs::actualiser(const TableauTarifs& tableau)
{
  // The table's row count includes its heading row 0, which becomes the captions.
  copier(tableau, tableau.lignes(), tableau.colonnes());
}

Qt::Alignment ModeleTarifs::alignement(int, int) const
{
  // Every cell of a table is aligned the same way, whatever its text.
  return (destinations_ ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
}

} // namespace oblitrix
