// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/EmpreinteFichier.h"
#include "base/Resultat.h"
#include "base/VerrouDossier.h"
#include "base/VerrousDossiers.h"
#include "stock/JournalStock.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace oblitrix {

class Destinations;
class StockTimbres;
struct PlanImport;
class Tarifs;

// The title of the refusal to write over a file that changed on disk since it was read.
inline constexpr const char* TitreFichierModifie = "Fichier modifié entre-temps";

// Stock rows a file may hold beyond the 99 of the grid, kept as they are; a file with more is
// not read (and so never replaced).
inline constexpr int LignesGardeesAuDelaMaximum = 900;

// How long a save waits for another command to give back the folder it writes into.
inline constexpr std::chrono::milliseconds AttenteEcriture{10000};

// What a program writes: the stock (and its journal), the tariffs, or both (the window).
enum class Ecritures {
  Stock,
  Tarifs,
  Tout,
};

// The data folder opened by a window or a command, for its whole life: the tariffs, the
// destinations and the stock it read, what needs saving, the saving, and the folder's lock.
// Every rule about the user's files lives here: a stock that exists but cannot be read is never
// replaced, rows beyond the grid are kept, a file changed on disk since it was read is not
// written over, the six tariff files are saved as one set, a re-read is swapped in whole, every
// write holds the lock of each folder it writes into (the stock's may be another folder, or the
// one a link leads to), the stock and its journal change together.
class DossierOuvert
{
public:
  // cheminStock: the stock file; empty for "timbres.txt" of the folder. When it is a symbolic
  // link, the file it names is read and written (the link stays), and its journal is beside it.
  explicit DossierOuvert(std::filesystem::path dossier, std::filesystem::path cheminStock = {});
  ~DossierOuvert();
  DossierOuvert(const DossierOuvert&) = delete;
  DossierOuvert& operator=(const DossierOuvert&) = delete;

  const std::filesystem::path& dossier() const { return dossier_; }
  const std::filesystem::path& cheminStock() const { return cheminStock_; }
  // The folder whose lock a write of the stock takes: the one holding the file written.
  std::filesystem::path dossierStock() const;
  // The folders whose locks a write of the tariffs takes: the data folder, and the folder of any
  // file a tariff file's link names.
  std::vector<std::filesystem::path> dossiersTarifs() const;

  // For a window (its whole life) or a command that writes (its read-change-write): takes the
  // lock of every folder it writes into, then settles what a crash interrupted there (a set of
  // tariff files, a change of the stock and its journal) and removes stale temporaries.
  // Refused with a French message when the window holds a folder, another command keeps one
  // longer than `attente`, or a folder cannot be locked at all (TitreVerrouImpossible).
  Statut Verrouiller(TitulaireVerrou titulaire, std::chrono::milliseconds attente,
                     Ecritures ecritures = Ecritures::Tout);
  // At every start, for what is not locked here: the same repair in each folder that needs one
  // and that nobody holds (its lock taken and given back at once). A folder with nothing to
  // repair is only read.
  void ReparerSiLibre();
  void Deverrouiller();
  bool tientStock() const;
  bool tientTarifs() const;

  // Reads the destinations then the five tariff tables into fresh tables, and puts them in
  // place only when all six read well; otherwise the tables in use stay as they were. The six
  // read are one set: read again while another program replaces the set.
  Resultat<Avertissements> LireTarifs();

  // Reads the stock (the tariffs give the permanent-validity values). An absent file is an
  // empty stock. A file that exists but cannot be read is an error, and is then never
  // replaced. Rows beyond the 99 of the table are kept for the next save, with a warning.
  Resultat<Avertissements> LireStock();

  Tarifs& tarifs() { return *tarifs_; }
  const Tarifs& tarifs() const { return *tarifs_; }
  Destinations& destinations() { return *destinations_; }
  const Destinations& destinations() const { return *destinations_; }
  StockTimbres& stock() { return *stock_; }
  const StockTimbres& stock() const { return *stock_; }

  // An import the user accepted: the plan's rows become the whole stock, in memory, saved as
  // every other change of the stock. Every import goes through here.
  void Importer(const PlanImport& plan);

  // The stock as it stood before the last import, kept beside the stock file by the import's
  // save so that the import can be undone; the undo's save removes it.
  std::filesystem::path copieAvantImport() const;
  // Puts a whole stock in place of the one in memory, with the lines kept beyond the grid.
  void RemettreStock(const StockTimbres& stock, std::vector<std::string> lignesAuDela);

  bool stockIllisible() const { return stockIllisible_; }
  // One message for each row the last reading of the stock refused (ControleStock.h), naming
  // the file, line and column; these messages are among LireStock's warnings too.
  const Avertissements& refusStock() const { return refusStock_; }
  // The lines of the file kept beyond the table's 99 rows, and the warning that told so
  // (empty when there are none).
  const std::vector<std::string>& lignesAuDela() const { return lignesAuDela_; }
  std::string messageLignesAuDela() const;

  // Another version of the file was put on disk since it was read (or written) last. A file
  // removed since holds nothing to lose; what is no longer a regular file is no version either
  // (writing over it fails with its own message).
  bool stockModifieSurDisque() const;
  bool tarifsModifiesSurDisque() const;

  enum class SurModification {
    Refuser,  // a file changed on disk is not written over: TitreFichierModifie
    Remplacer // the user chose to write over it
  };

  // Writes the stock and the rows kept beyond the table, and journals what changed since the
  // stock was last read or saved: as edits, or as the operation given (edits made before it,
  // when `operation.avant` is given, first). The records wait on disk before the stock is
  // replaced and join the journal after, so that a crash never parts them. Holds the stock
  // folder's lock (taken here when it is not held already): no lock, no write. A journal that
  // cannot be written never fails the save: echecJournal() then tells why. An import's save
  // first keeps the stock it replaces (copieAvantImport), and fails without that copy.
  Statut SauverStock(SurModification choix = SurModification::Refuser,
                     const OperationStock& operation = {});
  // Why the last save could not journal its change; empty when it could.
  const std::string& echecJournal() const { return echecJournal_; }

  // The journal beside the stock file.
  JournalStock journal() const;
  // Writes the six tariff files as one set, under the locks of their folders.
  Statut SauverTarifs(SurModification choix = SurModification::Refuser);

private:
  void noterEmpreintesTarifs();
  std::vector<EnregistrementJournal> aJournaliser(const OperationStock& operation) const;
  std::vector<std::filesystem::path> dossiers(Ecritures ecritures) const;
  Statut reparer(Ecritures ecritures);

  std::filesystem::path dossier_;
  std::filesystem::path cheminStock_;
  // The file the stock's path names, resolved once when the folder is opened.
  std::filesystem::path fichierStock_;
  VerrousDossiers verrous_;
  std::unique_ptr<Tarifs> tarifs_;
  std::unique_ptr<Destinations> destinations_;
  std::unique_ptr<StockTimbres> stock_;
  // The stock as last read or saved: what the next save compares with.
  std::unique_ptr<StockTimbres> reference_;
  std::string echecJournal_;
  std::vector<std::string> lignesAuDela_;
  Avertissements refusStock_;
  bool stockIllisible_ = false;
  EmpreinteFichier empreinteStock_;
  std::array<EmpreinteFichier, 6> empreintesTarifs_;
};

} // namespace oblitrix
