// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/RapportDiminutions.h"

#include "base/Nombres.h"
#include "stock/AnnulationDiminution.h"

#include <array>
#include <string>

namespace oblitrix {

namespace {

// "2026-12", as the journal's dates begin.
std::string prefixeDuMois(std::chrono::year_month mois)
{
  const int annee = static_cast<int>(mois.year());
  const unsigned m = static_cast<unsigned>(mois.month());
  // Pads a month below 10 with a zero, so the prefix matches the journal's dates: March 2026 gives
  // "2026-03", December 2026 gives "2026-12".
  return std::to_string(annee) + (m < 10 ? "-0" : "-") + std::to_string(m);
}

} // namespace

DemandeImpression DemandeImpressionDiminutions(std::chrono::year_month mois)
{
  static constexpr std::array<const char*, 12> Noms{"janvier",   "février", "mars",     "avril",
                                                    "mai",       "juin",    "juillet",  "août",
                                                    "septembre", "octobre", "novembre", "décembre"};
  const unsigned m = static_cast<unsigned>(mois.month());
  // A month outside 1 to 12 gives an empty name instead of indexing outside the array.
  const std::string nom = m >= 1 && m <= 12 ? Noms[m - 1] : "";
  return {"Impression des diminutions du mois ?", "Impression",
          "Diminutions du stock en " + nom + ' ' + std::to_string(static_cast<int>(mois.year()))};
}

TableauImprimable TableauDesDiminutions(const std::vector<EnregistrementJournal>& enregistrements,
                                        std::chrono::year_month mois)
{
  TableauImprimable tableau;
  // Twips as a grid of these columns would show them.
  tableau.largeurs = {1700, 3600, 900, 3300};
  // Row 0 holds the headings, which the layout centres.
  tableau.lignes.push_back({"Date", "Envoi", "Prix", "Timbres"});
  const std::string prefixe = prefixeDuMois(mois);
  // Collected once over the whole journal, so the loop skips an undone entry with one set lookup.
  const std::unordered_set<long long> annules = NumerosAnnules(enregistrements);
  for (const EnregistrementJournal& e : enregistrements) {
    // Keeps only decrements and batches whose date starts with the month's prefix ("2026-12-05"
    // against "2026-12") and whose number is not undone; a date shorter than the prefix never
    // matches. Rows follow the journal's order.
    if ((e.nature != NatureJournal::Diminution && e.nature != NatureJournal::Lot) ||
        e.date.compare(0, prefixe.size(), prefixe) != 0 || annules.contains(e.numero)) {
      continue;
    }
    std::string envoi;
    std::string prix;
    // An entry without an item leaves Envoi and Prix empty, but its stamps are still listed.
    if (e.envoi) {
      envoi = TexteEnvoiCourt(*e.envoi);
      prix = FormatDeuxDecimales(e.envoi->prix);
    }
    tableau.lignes.push_back({DateLisible(e.date), envoi, prix, TexteTimbres(e)});
  }
  return tableau;
}

} // namespace oblitrix
