// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/EmpreinteFichier.h"
#include "base/Resultat.h"
#include "base/VerrouDossier.h"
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

// The data folder opened by a window or a command, for its whole life: the tariffs, the
// destinations and the stock it read, what needs saving, the saving, and the folder's lock.
// Every rule about the user's files lives here: a stock that exists but cannot be read is never
// replaced, rows beyond the grid are kept, a file changed on disk since it was read is not
// written over, the six tariff files are saved as one set, a re-read is swapped in whole.
class DossierOuvert
{
public:
  // cheminStock: the stock file; empty for "timbres.txt" of the folder.
  explicit DossierOuvert(std::filesystem::path dossier, std::filesystem::path cheminStock = {});
  ~DossierOuvert();
  DossierOuvert(const DossierOuvert&) = delete;
  DossierOuvert& operator=(const DossierOuvert&) = delete;

  const std::filesystem::path& dossier() const { return dossier_; }
  const std::filesystem::path& cheminStock() const { return cheminStock_; }

  // For a window (its whole life) or a command that writes (its read-change-write): takes the
  // folder's lock, then finishes a set of files a crash interrupted and removes stale
  // temporaries. Refused with a French message when the window holds the folder, or another
  // command keeps it longer than `attente`.
  Statut Verrouiller(TitulaireVerrou titulaire, std::chrono::milliseconds attente);
  // For a command that only reads: the same repair when nobody holds the folder, no lock kept.
  void ReparerSiLibre();
  void Deverrouiller();

  // Reads the destinations then the five tariff tables into fresh tables, and puts them in
  // place only when all six read well; otherwise the tables in use stay as they were.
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

  // Writes the stock and the rows kept beyond the table, then journals what changed since the
  // stock was last read or saved: as edits, or as the operation given (edits made before it,
  // when `operation.avant` is given, first). A journal that cannot be written never fails the
  // save: echecJournal() then tells why.
  Statut SauverStock(SurModification choix = SurModification::Refuser,
                     const OperationStock& operation = {});
  // Why the last save could not journal its change; empty when it could.
  const std::string& echecJournal() const { return echecJournal_; }

  // The journal beside the stock file.
  JournalStock journal() const;
  // Writes the six tariff files as one set.
  Statut SauverTarifs(SurModification choix = SurModification::Refuser);

private:
  void noterEmpreintesTarifs();
  void journaliser(const OperationStock& operation);

  std::filesystem::path dossier_;
  std::filesystem::path cheminStock_;
  VerrouDossier verrou_;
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
