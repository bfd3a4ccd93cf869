// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Resultat.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The journal of the stock "journal.csv": one line for each change of the stock's quantities,
// appended whole, never rewritten.
namespace oblitrix {

class StockTimbres;

inline constexpr const char* NomFichierJournal = "journal.csv";

enum class NatureJournal {
  Diminution,   // the stamps of a solution taken out of the stock
  Modification, // edits of the grid, journaled when the stock is saved
  Import,       // the whole stock replaced from another file
  Annulation,   // the stamps of a decrement put back
  Lot,          // the stamps of a batch's plan taken out at once: undone as one decrement
};

// "diminution", "modification", "import", "annulation", "lot".
std::string_view TexteNature(NatureJournal nature);

// The mail item a decrement paid, as the postage tab described it.
struct EnvoiJournal
{
  std::string format;      // "Lettre", "Colis"
  std::string destination; // "France", or the chosen territory or country
  std::string service;     // "Rapide", "Economique", "Verte", "Livre", "Suivie", with "R2"…
  double poids = 0.0;      // grams
  double prix = 0.0;       // euros; 0 when the price was unknown

  bool operator==(const EnvoiJournal&) const = default;
};

// One stock row a change touched: the stamp, and its quantity before and after.
struct LigneJournal
{
  // The row's position among the filled rows, as the stock file holds them (from 1): the grid
  // may hold empty rows between stamps, the file never does.
  int rang = 0;
  std::string euros;   // the euro value, two decimals with a point; empty for none
  std::string francs;  // likewise in francs
  std::string libelle; // the permanent-validity label, empty for most stamps
  long long avant = 0;
  long long apres = 0;

  bool operator==(const LigneJournal&) const = default;
};

struct EnregistrementJournal
{
  long long numero = 0; // from 1, in the order of writing
  std::string date;     // local time, "2026-12-15T19:30:12"
  NatureJournal nature = NatureJournal::Modification;
  long long annule = 0; // for an undo: the number of the decrement put back
  std::optional<EnvoiJournal> envoi;
  std::vector<LigneJournal> lignes;
};

// What a save of the stock records, beyond writing the file.
struct OperationStock
{
  NatureJournal nature = NatureJournal::Modification;
  std::optional<EnvoiJournal> envoi;
  // The stock just before the operation: differences between the stock last read or saved and
  // this one are journaled first, as edits. Null: the whole change is the operation's.
  const StockTimbres* avant = nullptr;
  long long annule = 0;
};

// The rows whose quantity cells an in-place operation (a decrement, an undo) changed, row by
// row.
std::vector<LigneJournal> DifferencesParLigne(const StockTimbres& avant, const StockTimbres& apres);

// The stamps whose held quantity changed between two stocks, whatever rows hold them: sorting
// the grid or leaving gaps changes nothing, a stamp added or removed counts from or to 0.
std::vector<LigneJournal> DifferencesParTimbre(const StockTimbres& avant,
                                               const StockTimbres& apres);

// The grid row of the rang-th filled row, 0 when there are fewer.
int LigneDuRang(const StockTimbres& stock, int rang);

// The line of a record in the file, its line end included.
std::string LigneCsv(const EnregistrementJournal& enregistrement);

// A line of the file (without its line end) read back; none for a heading line, a torn line or
// any line that is not a whole record.
std::optional<EnregistrementJournal> LireLigneCsv(std::string_view ligne);

// The current local time as the journal writes it.
std::string HorodatageLocal();

class JournalStock
{
public:
  explicit JournalStock(std::filesystem::path chemin) : chemin_(std::move(chemin)) {}

  const std::filesystem::path& chemin() const { return chemin_; }

  // Every whole record, in the file's order. An absent file is an empty journal.
  Resultat<std::vector<EnregistrementJournal>> Lire() const;

  // Appends the record, numbered after the last one and dated now (unless it holds a date), in
  // a single write on a descriptor opened for appending: a crash leaves whole lines. A line a
  // crash left torn is closed first, so that it never glues to the new record. The caller holds
  // the folder's lock. Gives the record's number.
  Resultat<long long> Ajouter(EnregistrementJournal enregistrement) const;

private:
  std::filesystem::path chemin_;
};

// Whether an undo put back the decrement of this number.
bool DiminutionAnnulee(const std::vector<EnregistrementJournal>& enregistrements, long long numero);

// The latest decrement (of one item or of a batch) that no undo has put back, if any.
std::optional<EnregistrementJournal>
DerniereDiminution(const std::vector<EnregistrementJournal>& enregistrements);

} // namespace oblitrix
