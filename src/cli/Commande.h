// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/DateCivile.h"
#include "cli/StatutsSortie.h"
#include "stock/DossierOuvert.h"
#include "stock/JournalStock.h"
#include "tariffs/Destinations.h"
#include "tariffs/Plateforme.h"
#include "tariffs/Tarifs.h"

#include <chrono>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace oblitrix::cli {

// What every command receives: the global options and the two output streams.
struct Contexte
{
  std::optional<std::filesystem::path> donnees; // --donnees DOSSIER
  DateCivile aujourdhui;                        // the day the tariffs are checked against
  std::ostream& sortie;
  std::ostream& erreurs;
};

// What a command does with the data folder: a command that writes holds the lock of each folder
// it writes into (the stock's, or the data folder for the tariffs) for the whole of its
// read-change-write; one that only reads takes none.
enum class Acces {
  Lecture,
  EcritureStock,
  EcritureTarifs,
};

// How long a command that writes waits for another command to give the folder back.
inline constexpr std::chrono::milliseconds AttenteVerrou{10000};

// Resolves the data folder, opens it (taking the locks for writing: refused at once while the
// window holds a folder, or when one cannot be locked) and reads the destinations then the tariffs,
// as the window does at start. A failure prints its message on the error stream and gives
// SortieDonnees; warnings are printed and read on. fichierStock: the file named by --stock, empty
// for the folder's.
int OuvrirDossier(const Contexte& contexte, Acces acces, std::unique_ptr<DossierOuvert>& dossier,
                  const std::string& fichierStock = {});

// The --stock FICHIER option of the commands that read or write the stock.
void AjouterOptionStock(CLI::App& commande, std::string& fichierStock);

// OuvrirDossier, then the stock. A file named by --stock must exist; the folder's own may be
// missing (an empty stock, as at the window's first start).
int OuvrirAvecStock(const Contexte& contexte, Acces acces, std::unique_ptr<DossierOuvert>& dossier,
                    const std::string& fichierStock);

// The question of a command that changes the stock, asked on the terminal: true when the user
// answers yes (o, oui). Only a person answers it: without a terminal the refusal says to add
// --oui. Refusals end with the stock unchanged, said on the error stream.
bool ConfirmerSurTerminal(const Contexte& contexte, const std::string& question);

// Writes the changed stock, journaled as `operation`: a failure is told and gives
// SortieDonnees; a journal that could not be written is told and does not fail the command.
int EnregistrerStock(const Contexte& contexte, DossierOuvert& dossier,
                     const OperationStock& operation);

// Tariffs out of date: the warning on the error stream, and "tarifs_anciens": true in a JSON
// result.
void AvertirTarifsAnciens(const Contexte& contexte, const DossierOuvert& dossier);
void MarquerTarifsAnciens(const Contexte& contexte, const DossierOuvert& dossier,
                          nlohmann::json& objet);

// Message boxes go to the error stream; sounds, focus and pointer mean nothing here.
class PlateformeTerminal final : public Plateforme
{
public:
  explicit PlateformeTerminal(std::ostream& erreurs) : erreurs_(erreurs) {}
  void SonBouton() override {}
  void DonnerFocus(std::string_view) override {}
  void PointeurOccupe(bool) override {}
  void Message(std::string_view texte, std::string_view titre) override;

private:
  std::ostream& erreurs_;
};

// One subcommand of oblitrix-cli.
class Commande
{
public:
  virtual ~Commande() = default;
  // Adds the subcommand and its options to the program's parser; returns the subcommand.
  virtual CLI::App* Declarer(CLI::App& programme) = 0;
  // Runs once the command line is parsed; returns the exit status.
  virtual int Executer(Contexte& contexte) = 0;
};

} // namespace oblitrix::cli
