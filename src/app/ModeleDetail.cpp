// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ModeleDetail.h"

#include "solver/DetailSoluce.h"

namespace oblitrix {

// Tool tips on, so every non-empty cell and caption gives its full text.
ModeleDetail::ModeleDetail(const DetailSoluce& detail, QObject* parent)
    : ModeleGrille(parent), detail_(detail)
{
  definirBulles(true);
  actualiser();
}

void ModeleDetail::actualiser()
{
  // Row 0 of the detail is its captions, so the grid gets nombreLignes() - 1 rows.
  copier(detail_, detail_.nombreLignes(), DetailSoluce::NombreColonnes);
}

} // namespace oblitrix
