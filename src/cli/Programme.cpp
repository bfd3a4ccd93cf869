// SPDX-License-Identifier: GPL-3.0-or-later
// The program behind oblitrix-cli, as a library: its commands, their options and its refusals.
#include "cli/Programme.h"
#include "Version.h"
#include "cli/Commande.h"
#include "cli/RefusArguments.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace oblitrix::cli {

// Each command lives in its own file and is listed once here.
std::unique_ptr<Commande> CreerCommandeTarif();
std::unique_ptr<Commande> CreerCommandeMiseAJour();
std::unique_ptr<Commande> CreerCommandeSolutions();
std::unique_ptr<Commande> CreerCommandeStock();
std::unique_ptr<Commande> CreerCommandePublier();
std::unique_ptr<Commande> CreerCommandeAnnuler();
std::unique_ptr<Commande> CreerCommandeJournal();
std::unique_ptr<Commande> CreerCommandeImporter();
std::unique_ptr<Commande> CreerCommandeLot();

namespace {

std::vector<std::unique_ptr<Commande>> commandes()
{
  std::vector<std::unique_ptr<Commande>> liste;
  liste.push_back(CreerCommandeTarif());
  liste.push_back(CreerCommandeMiseAJour());
  liste.push_back(CreerCommandeSolutions());
  liste.push_back(CreerCommandeStock());
  liste.push_back(CreerCommandePublier());
  liste.push_back(CreerCommandeAnnuler());
  liste.push_back(CreerCommandeJournal());
  liste.push_back(CreerCommandeImporter());
  liste.push_back(CreerCommandeLot());
  return liste;
}

void franciser(CLI::App& programme)
{
  auto formateur = std::make_shared<CLI::Formatter>();
  formateur->label("Usage", "Utilisation");
  formateur->label("OPTIONS", "OPTIONS");
  formateur->label("SUBCOMMAND", "COMMANDE");
  formateur->label("SUBCOMMANDS", "COMMANDES");
  formateur->label("Subcommands", "Commandes");
  formateur->label("REQUIRED", "obligatoire");
  formateur->label("TEXT", "TEXTE");
  formateur->column_width(34);
  programme.formatter(formateur);
}

} // namespace

int Lancer(const std::vector<std::string>& arguments, std::ostream& sortie, std::ostream& erreurs)
{

  CLI::App programme("Oblitrix : affranchissement d'un envoi et choix des timbres.",
                     "oblitrix-cli");
  franciser(programme);
  programme.set_help_flag("-h,--help", "Affiche cette aide");
  programme.set_version_flag("--version", "oblitrix-cli " + oblitrix::VersionAppli(),
                             "Affiche la version");
  std::string donnees;
  CLI::Option* optionDonnees =
      programme.add_option("--donnees", donnees, "Le dossier des fichiers de données");
  optionDonnees->type_name("DOSSIER");
  // The day the tariffs are checked against, for tests and checks ahead of a 1 January; not
  // shown in the help.
  std::string aujourdhui;
  programme.add_option("--aujourdhui", aujourdhui, "Date du jour (AAAA-MM-JJ)")
      ->type_name("DATE")
      ->group("");
  programme.require_subcommand(1);

  std::vector<std::unique_ptr<Commande>> liste = commandes();
  std::vector<std::pair<CLI::App*, Commande*>> declarees;
  for (const auto& commande : liste) {
    CLI::App* sous = commande->Declarer(programme);
    sous->fallthrough(); // --donnees may come after the command's name
    sous->set_help_flag("-h,--help", "Affiche cette aide");
    sous->group("Commandes");
    declarees.emplace_back(sous, commande.get());
  }

  if (const std::optional<std::string> refus = VerifierArguments(programme, arguments)) {
    erreurs << *refus << "\nAide : oblitrix-cli --help\n";
    return SortieRefus;
  }
  try {
    // CLI11 takes the arguments last first.
    programme.parse(std::vector<std::string>(arguments.rbegin(), arguments.rend()));
  } catch (const CLI::CallForHelp& e) {
    return programme.exit(e, sortie, erreurs);
  } catch (const CLI::CallForAllHelp& e) {
    return programme.exit(e, sortie, erreurs);
  } catch (const CLI::CallForVersion& e) {
    return programme.exit(e, sortie, erreurs);
  } catch (const CLI::ParseError& e) {
    erreurs << MessageDeRefus(e, programme) << "\nAide : oblitrix-cli --help\n";
    return SortieRefus;
  } catch (const RefusArgument& e) {
    erreurs << e.what() << "\nAide : oblitrix-cli --help\n";
    return SortieRefus;
  }

  Contexte contexte{std::nullopt, oblitrix::AujourdhuiSysteme(), sortie, erreurs};
  if (*optionDonnees) {
    contexte.donnees = donnees;
  }
  if (!aujourdhui.empty()) {
    const std::optional<oblitrix::DateCivile> date = oblitrix::LireDateIso(aujourdhui);
    if (!date) {
      erreurs << "Valeur invalide pour --aujourdhui : " << aujourdhui << " (AAAA-MM-JJ).\n";
      return SortieRefus;
    }
    contexte.aujourdhui = *date;
  }
  for (const auto& [sous, commande] : declarees) {
    if (sous->parsed()) {
      return commande->Executer(contexte);
    }
  }
  return SortieRefus;
}

} // namespace oblitrix::cli
