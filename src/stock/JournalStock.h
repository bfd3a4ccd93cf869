// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Resultat.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// The journal of the stock "journal.csv", beside the stock file: one line for each change of the
// stock's quantities, appended whole. A change and its line go together: the line waits in
// "journal.csv.en-cours", on disk, before the stock is replaced, and joins the journal once it
// is; a start finds a waiting line and keeps it or drops it as the stock says. Older records
// move, past a size, to dated archives beside it ("journal-2026-12-15.csv"), which still read.
//
// A line: numero, date, nature, annule, the mail item (format, destination, service, poids,
// prix), the count of stock rows, six fields a row (ligne, euros, francs, libelle, avant,
// apres), then "fin". A new kind of change is a new `nature` word with the same columns; a
// program that does not know the word skips the line, as it skips a torn one.
namespace oblitrix {

class StockTimbres;

inline constexpr const char* NomFichierJournal = "journal.csv";
// The records of a change whose stock is being replaced, beside the journal.
inline constexpr const char* NomJournalEnCours = "journal.csv.en-cours";
// Added to the stock file's name for the copy of the stock an import replaced, beside it: an
// import's undo reads it (DossierOuvert::copieAvantImport).
inline constexpr std::string_view SuffixeCopieAvantImport = ".avant-import";
// Past this size the journal moves its older records to an archive (about 20 000 records) and
// keeps its last ones, so that reading it stays quick and it never stops recording.
inline constexpr std::uintmax_t TailleArchivageJournal = 2 * 1024 * 1024;
inline constexpr std::size_t EnregistrementsGardesALArchivage = 1000;

enum class NatureJournal {
  Diminution,       // the stamps of a solution taken out of the stock
  Modification,     // edits of the grid, journaled when the stock is saved
  Import,           // the whole stock replaced from another file
  Annulation,       // the stamps of a decrement put back
  Lot,              // the stamps of a batch's plan taken out at once: undone as one decrement
  AnnulationImport, // the stock an import replaced put back whole
};

// Whether a record's rows are stock rows as they stood (a decrement, a batch, an undo), or
// stamps counted over the whole stock (edits, an import and its undo).
bool ParTimbre(NatureJournal nature);

// "diminution", "modification", "import", "annulation", "lot", "annulation-import".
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
  long long annule = 0; // for an undo: the number of the decrement or import undone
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

// What the stock file holds, as a waiting record remembers it: "absent", or its size and digest.
std::string EmpreinteDuStock(const std::optional<std::string>& octets);

class JournalStock
{
public:
  explicit JournalStock(std::filesystem::path chemin) : chemin_(std::move(chemin)) {}

  const std::filesystem::path& chemin() const { return chemin_; }

  // Every whole record of the journal (not its archives), in the file's order. An absent file
  // is an empty journal.
  Resultat<std::vector<EnregistrementJournal>> Lire() const;

  // Hands each whole record to `f` as it is read, oldest first, in bounded memory: those of the
  // journal; with `depuis` ("AAAA-MM-JJ"), those of that day and after, archives included.
  Statut Parcourir(const std::function<void(const EnregistrementJournal&)>& f,
                   std::string_view depuis = {}) const;

  // Hands the whole records of the journal to `f` from the last one, until it returns false:
  // what is sought near the end costs only the end.
  Statut ParcourirALEnvers(const std::function<bool(const EnregistrementJournal&)>& f) const;

  // The number of the last record (of the latest archive when the journal holds none), 0 for
  // none.
  Resultat<long long> DernierNumero() const;

  // Appends the record, numbered after the last one and dated now (unless it holds a date), in
  // a single write on a descriptor opened for appending: a crash leaves whole lines. A line a
  // crash left torn is closed first, so that it never glues to the new record. The caller holds
  // the folder's lock. Gives the record's number.
  Resultat<long long> Ajouter(EnregistrementJournal enregistrement) const;

  // A change of the stock and its records, as one. The caller holds the folder's lock:
  // 1. Preparer numbers and dates the records and writes them, with what the stock file holds
  //    and will hold, to the waiting file, on disk;
  // 2. the caller replaces the stock file;
  // 3. Confirmer appends them to the journal and removes the waiting file (Abandonner removes
  //    it when the stock could not be written).
  // A crash anywhere leaves records and stock telling the same story once Reprendre has run.
  Statut Preparer(std::vector<EnregistrementJournal>& enregistrements,
                  const std::string& stockAvant, const std::string& stockApres) const;
  Statut Confirmer() const;
  void Abandonner() const;

  // At a start, under the folder's lock: waiting records whose stock file was replaced join
  // the journal, others are dropped; the waiting file goes. Also removes what a killed write of
  // the journal or of the copy kept by an import left (their temporaries).
  Statut Reprendre(const std::filesystem::path& fichierStock) const;
  // Whether Reprendre has anything to do (read only).
  bool AReprendre() const;

  // Moves the older records to a dated archive when the journal has grown past
  // TailleArchivageJournal, keeping its last EnregistrementsGardesALArchivage records.
  Statut Archiver() const;
  // The archives beside the journal, oldest first.
  std::vector<std::filesystem::path> Archives() const;

private:
  std::filesystem::path enCours() const;
  Statut ajouterLignes(const std::string& lignes) const;

  std::filesystem::path chemin_;
};

// The numbers of the decrements an undo put back.
std::unordered_set<long long>
NumerosAnnules(const std::vector<EnregistrementJournal>& enregistrements);

// Whether an undo put back the decrement of this number.
bool DiminutionAnnulee(const std::vector<EnregistrementJournal>& enregistrements, long long numero);

// The latest decrement (of one item or of a batch) that no undo has put back, if any.
std::optional<EnregistrementJournal>
DerniereDiminution(const std::vector<EnregistrementJournal>& enregistrements);

} // namespace oblitrix
