// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/RapportDiminutions.h"

#include <gtest/gtest.h>

namespace oblitrix {
namespace {

using namespace std::chrono;

// Builds a journal entry with a fixed 50 g Lettre France Rapide sending at 1.45 and two stamp
// lines; annule holds the number of the entry that an Annulation puts back, and 0 means none.
EnregistrementJournal enregistrement(long long numero, const char* date, NatureJournal nature,
                                     long long annule = 0)
{
  EnregistrementJournal e;
  e.numero = numero;
  e.date = date;
  e.nature = nature;
  e.annule = annule;
  e.envoi = EnvoiJournal{"Lettre", "France", "Rapide", 50.0, 1.45};
  e.lignes = {{1, "1.00", "", "", 5, 4}, {2, "0.20", "", "", 10, 8}};
  return e;
}

// Same entry, but as a NatureJournal::Lot whose sending describes a 22-envelope batch at 34.60.
// The table shows it from these fields instead of from type, destination and weight.
EnregistrementJournal lot(long long numero, const char* date)
{
  EnregistrementJournal e = enregistrement(numero, date, NatureJournal::Lot);
  e.envoi = EnvoiJournal{"Lot", "20 × Lettre France Verte 20 g + 2 × Lettre Allemagne Rapide 20 g",
                         "22 enveloppes", 440.0, 34.60};
  return e;
}

// The month's decrements only: not those of other months, not edits, not those put back.
TEST(RapportDiminutions, DiminutionsDuMoisNonAnnulees)
{
  // Entry 1 falls before December and entry 7 after it, and entry 3 is an edit. Entry 4 is put
  // back by 5, and batch 9 by 10. That leaves 2, 8 and 6, so three rows plus the header gives 4.
  // Entry 6 comes out after 8, so rows follow the journal's order rather than the entry numbers.
  const std::vector<EnregistrementJournal> journal{
      enregistrement(1, "2026-11-30T23:59:59", NatureJournal::Diminution),
      enregistrement(2, "2026-12-01T08:00:00", NatureJournal::Diminution),
      enregistrement(3, "2026-12-02T09:00:00", NatureJournal::Modification),
      enregistrement(4, "2026-12-03T10:00:00", NatureJournal::Diminution),
      enregistrement(5, "2026-12-03T10:05:00", NatureJournal::Annulation, 4),
      // A batch's plan taken out at once counts as one decrement, unless put back.
      lot(8, "2026-12-15T20:00:00"),
      lot(9, "2026-12-16T20:00:00"),
      enregistrement(10, "2026-12-16T20:01:00", NatureJournal::Annulation, 9),
      enregistrement(6, "2026-12-31T18:30:00", NatureJournal::Diminution),
      enregistrement(7, "2027-01-01T00:00:00", NatureJournal::Diminution),
  };

  // year{2026} / 12 is a std::chrono::year_month, so the whole month is selected, from the 1st at
  // 00:00 through the 31st at 23:59:59.
  const TableauImprimable tableau = TableauDesDiminutions(journal, year{2026} / 12);

  ASSERT_EQ(tableau.nombreLignes(), 4u);
  // A batch row reads "Lot de" plus the fourth sending field, then " : " and the second field. The
  // price 34.60 prints with a decimal comma and no € sign.
  EXPECT_EQ(tableau.lignes[2],
            (std::vector<std::string>{"15/12/2026 à 20:00",
                                      "Lot de 22 enveloppes : 20 × Lettre France Verte 20 g + 2 × "
                                      "Lettre Allemagne Rapide 20 g",
                                      "34,60", "1 × 1,00 €, 2 × 0,20 €"}));
  // Row 0 is always the header, so data rows start at index 1.
  EXPECT_EQ(tableau.lignes[0], (std::vector<std::string>{"Date", "Envoi", "Prix", "Timbres"}));
  // A single sending is printed as type, destination and speed with the weight in g; 1.45 becomes
  // "1,45".
  EXPECT_EQ(tableau.lignes[1],
            (std::vector<std::string>{"01/12/2026 à 08:00", "Lettre France Rapide 50 g", "1,45",
                                      "1 × 1,00 €, 2 × 0,20 €"}));
  // cellule takes the row first, then the column.
  EXPECT_EQ(tableau.cellule(3, 0), "31/12/2026 à 18:30");
  EXPECT_EQ(tableau.nombreColonnes(), 4u);

  // The report title names the month in French, lower case. August is used here to show the title
  // does not depend on any journal.
  const DemandeImpression demande = DemandeImpressionDiminutions(year{2026} / 8);
  EXPECT_EQ(demande.question, "Impression des diminutions du mois ?");
  EXPECT_EQ(demande.titreBoite, "Impression");
  EXPECT_EQ(demande.titreRapport, "Diminutions du stock en août 2026");
}

} // namespace
} // namespace oblitrix
