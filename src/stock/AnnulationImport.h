// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Resultat.h"
#include "stock/JournalStock.h"
#include "stock/StockTimbres.h"

#include <string>
#include <vector>

// Undoing an import: the stock it replaced, kept beside the stock file, put back whole.
namespace oblitrix {

class DossierOuvert;

inline constexpr const char* TitreAnnulationImport = "Annuler l'import";
inline constexpr const char* AucunImport = "Aucun import du stock à annuler.";

class AnnulationImport
{
public:
  // Whether the journal's last record is an import: the only one that can be undone, since any
  // later change of the stock was made on what it imported. Reads only the journal's end.
  static bool Possible(const JournalStock& journal);

  // The import of the journal's last record, with the stock it replaced. Refused, saying why,
  // when the last record is no import (AucunImport when the journal holds none), when the copy
  // of the stock before it is missing or unreadable, or when the stock in memory is no longer
  // what the import left (a change in the grid not saved yet, or a file edited elsewhere).
  static Resultat<AnnulationImport> Derniere(const DossierOuvert& dossier);

  const EnregistrementJournal& import() const { return import_; }

  // The question asked before the stock is put back, listing what changes.
  std::string Question() const;

  // Puts the stock of before the import in place, in memory; save it with Operation.
  void Appliquer(DossierOuvert& dossier) const;

  // What the save of the stock put back journals.
  OperationStock Operation(const StockTimbres& avant) const;

  // "Import du 16/12/2026 à 15:10 annulé : le stock d'avant est remis".
  std::string MessageFait() const;

private:
  AnnulationImport(EnregistrementJournal import, StockTimbres ancien,
                   std::vector<std::string> auDela);

  EnregistrementJournal import_;
  StockTimbres ancien_;
  std::vector<std::string> auDela_;
};

} // namespace oblitrix
