#pragma once

#include "tariffs/DateCivile.h"
#include "tariffs/Destinations.h"
#include "tariffs/Plateforme.h"
#include "tariffs/Tarifs.h"

#include <filesystem>
#include <iosfwd>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace oblitrix::cli {

// Exit statuses every command keeps: scripts depend on them.
inline constexpr int SortieSucces = 0;
inline constexpr int SortieDonnees = 1; // a data file is missing or the data folder unusable
inline constexpr int SortieRefus = 2;   // a choice the program does not offer, a bad option

// What every command receives: the global options and the two output streams.
struct Contexte
{
  std::optional<std::filesystem::path> donnees; // --donnees DOSSIER
  DateCivile aujourdhui;                        // the day the tariffs are checked against
  std::ostream& sortie;
  std::ostream& erreurs;
};

// The tariffs and destinations of the data folder, read as the window reads them at start.
struct Donnees
{
  std::filesystem::path dossier;
  Tarifs tarifs;
  Destinations destinations;
  // The year of the tariffs when they are out of date (a 1 January has passed since their date).
  std::optional<int> anneeTarifsAnciens;
};

// Resolves the data folder, puts prepared tariffs in service when their date has come, and
// reads the destinations then the tariffs. A missing file prints its message on the error
// stream and gives SortieDonnees; warnings are printed and read on.
int ChargerDonnees(const Contexte& contexte, Donnees& donnees);

// Tariffs out of date: the warning on the error stream, and "tarifs_anciens": true in a JSON
// result.
void AvertirTarifsAnciens(const Contexte& contexte, const Donnees& donnees);
void MarquerTarifsAnciens(const Donnees& donnees, nlohmann::json& objet);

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
