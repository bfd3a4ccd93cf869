// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Resultat.h"
#include "stock/JournalStock.h"

#include <optional>
#include <string>
#include <vector>

// Putting back the stamps of a decrement the journal holds, and the texts that tell of it.
namespace oblitrix {

class StockTimbres;

inline constexpr const char* TitreAnnulation = "Gestion du stock de timbres";
inline constexpr const char* AucuneDiminution = "Aucune diminution du stock à annuler.";

// One stamp as the texts name it: its permanent-validity label, else "1,00 €" or "3,00 F".
std::string TexteTimbre(const std::string& euros, const std::string& francs,
                        const std::string& libelle);

// "2 × 1,00 €, 3 × 0,20 €, 1 × 20g prioritaire": the stamps of the rows, taken or put back.
std::string TexteTimbres(const EnregistrementJournal& enregistrement);

// What the journal's item fields hold for a batch's decrement: this format, the envelopes
// paid line by line as destination, their number as service, their weight and price.
inline constexpr const char* FormatLot = "Lot";

// "Lettre France Rapide 50 g", or for a batch "Lot de 22 enveloppes : 20 × Lettre France Verte
// 20 g + 2 × Lettre Allemagne Rapide 20 g".
std::string TexteEnvoiCourt(const EnvoiJournal& envoi);

// "Lettre France Rapide 50 g à 1,45 €", empty without an item.
std::string TexteEnvoi(const EnregistrementJournal& enregistrement);

// "15/12/2026 à 19:30" from the journal's "2026-12-15T19:30:12".
std::string DateLisible(const std::string& horodatage);

class AnnulationDiminution
{
public:
  // A decrement whose past the journal does not tell: only its own quantities are checked.
  explicit AnnulationDiminution(EnregistrementJournal diminution);

  // The latest decrement that no undo has put back, with what the journal holds before it for
  // each of its rows. Read from the journal's end: a recent decrement costs only the end.
  static Resultat<std::optional<AnnulationDiminution>> Derniere(const JournalStock& journal);
  static std::optional<AnnulationDiminution>
  Derniere(const std::vector<EnregistrementJournal>& enregistrements);

  const EnregistrementJournal& diminution() const { return diminution_; }

  // Refused, saying why, when the line is not one the program wrote for a decrement: a quantity
  // out of bounds (BornesTimbre) or rising, a quantity before that does not follow from the
  // journal's previous line for that stock row (or exceeds the stamp's count in the previous
  // edit or import); or when a row the decrement touched no longer holds the same stamp at the
  // same place with the quantity the decrement left.
  Statut Verifier(const StockTimbres& stock) const;

  // The question asked before putting the stamps back.
  std::string Question() const;

  // Puts the quantities back as they were before the decrement and recomputes the stock's
  // value. Call Verifier first.
  void Appliquer(StockTimbres& stock) const;

  // What a save of the undone stock journals.
  OperationStock Operation(const StockTimbres& avant) const;

  // What the journal held, before the decrement, for one of its rows.
  struct Precedent
  {
    enum class Genre {
      Aucun, // no earlier line: the quantity before the journal began
      Egal,  // the same row in a decrement or an undo: its quantity after
      AuPlus // the same stamp in edits or an import: its count over the whole stock
    };
    Genre genre = Genre::Aucun;
    long long quantite = 0;
    long long numero = 0;
  };

private:
  class Recherche;

  EnregistrementJournal diminution_;
  std::vector<Precedent> precedents_; // one for each line of the decrement
};

} // namespace oblitrix
