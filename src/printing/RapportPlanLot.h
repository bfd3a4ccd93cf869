// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "printing/RapportsImprimes.h"
#include "printing/TableauImprimable.h"

// The printed plan of a batch, to have beside the envelopes while franking them.
namespace oblitrix {

class Lot;
class PresentationPlan;

// "Impression du plan du lot ?", the report titled "Plan d'affranchissement du lot".
DemandeImpression DemandeImpressionPlanLot();

// A heading row ("Envoi", "Nombre", "Affranchissement"), then one row for each line of the
// batch with its envelopes grouped by identical franking; the batch's size above the table,
// the plan's figures below it.
TableauImprimable TableauDuPlanLot(const Lot& lot, const PresentationPlan& presentation);

} // namespace oblitrix
