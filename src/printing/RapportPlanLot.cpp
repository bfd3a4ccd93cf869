// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/RapportPlanLot.h"

#include "solver/Lot.h"
#include "solver/PlanLot.h"

#include <string>

namespace oblitrix {

DemandeImpression DemandeImpressionPlanLot()
{
  return {"Impression du plan du lot ?", "Impression", "Plan d'affranchissement du lot"};
}

TableauImprimable TableauDuPlanLot(const Lot& lot, const PresentationPlan& presentation)
{
  TableauImprimable tableau;
  // Twips as a grid of these columns would show them.
  tableau.largeurs = {3600, 900, 5400};
  // The count is right-aligned like an amount.
  tableau.alignements = {Alignement::Gauche, Alignement::Droite, Alignement::Gauche};
  tableau.lignes.push_back({"Envoi", "Nombre", "Affranchissement"});
  for (std::size_t j = 0; j < lot.lignes().size(); ++j) {
    const LigneLot& ligne = lot.lignes()[j];
    // The plan is read by the line's index, so its entries must follow the batch's line order. An
    // empty text means no envelope of that line was franked, and the cell says so instead of
    // staying blank.
    const std::string affranchissements = presentation.Affranchissements(j);
    tableau.lignes.push_back(
        {ligne.description(), std::to_string(ligne.nombre),
         affranchissements.empty() ? "aucune enveloppe affranchie" : affranchissements});
  }
  // The envelope count goes above the table and the plan's summary lines after it.
  tableau.avant.push_back("Lot : " + TexteEnveloppes(lot.nombreEnveloppes()));
  tableau.apres = presentation.Bilan();
  return tableau;
}

} // namespace oblitrix
