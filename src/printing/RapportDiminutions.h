// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "printing/RapportsImprimes.h"
#include "printing/TableauImprimable.h"
#include "stock/JournalStock.h"

#include <chrono>
#include <vector>

// The printed history: the decrements of one month, as the journal of the stock holds them.
namespace oblitrix {

// "Impression des diminutions du mois ?", the report titled "Diminutions du stock en
// décembre 2026".
DemandeImpression DemandeImpressionDiminutions(std::chrono::year_month mois);

// A heading row ("Date", "Envoi", "Prix", "Timbres"), then one row for each decrement of the
// month not undone since, oldest first.
TableauImprimable TableauDesDiminutions(const std::vector<EnregistrementJournal>& enregistrements,
                                        std::chrono::year_month mois);

} // namespace oblitrix
