// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/RefusArguments.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <map>
#include <string_view>

namespace oblitrix::cli {

namespace {

// The names of the program's commands, for the messages that list them.
std::string nomsDesCommandes(const CLI::App& programme)
{
  std::string noms;
  for (const CLI::App* sous : programme.get_subcommands({})) {
    noms += (noms.empty() ? "" : ", ") + sous->get_name();
  }
  return noms;
}

// The option a word names in a command or, since options fall through, in its parents.
const CLI::Option* optionNommee(const CLI::App* commande, const std::string& nom)
{
  for (; commande != nullptr; commande = commande->get_parent()) {
    if (const CLI::Option* option = commande->get_option_no_throw(nom)) {
      return option;
    }
  }
  return nullptr;
}

const CLI::App* commandeNommee(const CLI::App& programme, const std::string& nom)
{
  for (const CLI::App* sous : programme.get_subcommands({})) {
    if (sous->get_name() == nom) {
      return sous;
    }
  }
  return nullptr;
}

bool estUneOption(const std::string& mot)
{
  return mot.size() > 1 && mot[0] == '-';
}

// The plain (positional) arguments a command takes, in their order, one word each.
std::vector<const CLI::Option*> argumentsDeLaCommande(const CLI::App& commande)
{
  return commande.get_options([](const CLI::Option* option) { return option->get_positional(); });
}

std::string dansLaCommande(const CLI::App* commande, const CLI::App& programme)
{
  return commande == &programme ? std::string() : " (commande " + commande->get_name() + ")";
}

} // namespace

CLI::Validator EntierEntre(const std::string& option, std::int64_t minimum, std::int64_t maximum)
{
  const std::string attendu =
      "un nombre entier de " + std::to_string(minimum) + " à " + std::to_string(maximum);
  return CLI::Validator(
      [option, minimum, maximum, attendu](std::string& texte) -> std::string {
        std::int64_t valeur = 0;
        const char* fin = texte.data() + texte.size();
        const auto lu = std::from_chars(texte.data(), fin, valeur);
        if (lu.ec == std::errc::invalid_argument || lu.ptr != fin || texte.empty()) {
          throw RefusArgument("Valeur « " + texte + " » invalide pour " + option + " : " + attendu +
                              " est attendu.");
        }
        if (lu.ec == std::errc::result_out_of_range || valeur < minimum || valeur > maximum) {
          throw RefusArgument("Valeur « " + texte + " » hors limites pour " + option + " : " +
                              attendu + " est attendu.");
        }
        return {};
      },
      "");
}

std::optional<std::string> VerifierArguments(const CLI::App& programme,
                                             const std::vector<std::string>& arguments)
{
  const CLI::App* commande = &programme;
  std::map<const CLI::Option*, int> donnees;
  std::size_t positionnels = 0; // plain arguments given to the command
  bool seul = false;            // after "--": every word is a plain argument
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& mot = arguments[i];
    if (!seul && mot == "--") {
      seul = true;
      continue;
    }
    if (seul || !estUneOption(mot)) {
      if (!seul && commande == &programme) {
        commande = commandeNommee(programme, mot);
        if (commande == nullptr) {
          return "Commande inconnue : " + mot + " (commandes : " + nomsDesCommandes(programme) +
                 ").";
        }
        continue;
      }
      if (positionnels < argumentsDeLaCommande(*commande).size()) {
        ++positionnels;
        continue;
      }
      return "Argument inattendu : « " + mot + " »" + dansLaCommande(commande, programme) + ".";
    }

    const std::size_t egal = mot.find('=');
    const bool valeurJointe = mot.rfind("--", 0) == 0 && egal != std::string::npos;
    const std::string nom = valeurJointe ? mot.substr(0, egal) : mot;
    const CLI::Option* option = optionNommee(commande, nom);
    if (option == nullptr) {
      return "Option inconnue : " + nom + dansLaCommande(commande, programme) + ".";
    }
    if (nom == "-h" || nom == "--help" ||
        (nom == "--version" && option == programme.get_option_no_throw(nom))) {
      return std::nullopt; // the parser shows the help or the version
    }
    if (++donnees[option] > 1 &&
        option->get_multi_option_policy() == CLI::MultiOptionPolicy::Throw) {
      return "L'option " + nom + " est donnée deux fois.";
    }
    if (option->get_expected_max() == 0) {
      if (valeurJointe) {
        return "L'option " + nom + " ne prend pas de valeur (« " + mot.substr(egal + 1) +
               " » donné).";
      }
      continue;
    }
    std::string valeur;
    if (valeurJointe) {
      valeur = mot.substr(egal + 1);
    } else if (i + 1 < arguments.size() &&
               !(estUneOption(arguments[i + 1]) &&
                 optionNommee(commande, arguments[i + 1].substr(0, arguments[i + 1].find('='))) !=
                     nullptr)) {
      valeur = arguments[++i];
    } else {
      return "Valeur manquante pour l'option " + nom + ".";
    }
    if (valeur.empty()) {
      return "Valeur vide pour l'option " + nom + " : indiquez une valeur.";
    }
  }
  if (commande == &programme) {
    return "Indiquez une commande (" + nomsDesCommandes(programme) + ").";
  }
  const std::vector<const CLI::Option*> attendus = argumentsDeLaCommande(*commande);
  for (std::size_t k = positionnels; k < attendus.size(); ++k) {
    if (attendus[k]->get_required()) {
      return "Argument manquant : " + attendus[k]->get_type_name() +
             dansLaCommande(commande, programme) + ".";
    }
  }
  return std::nullopt;
}

std::string MessageDeRefus(const CLI::ParseError& erreur, const CLI::App& programme)
{
  if (dynamic_cast<const CLI::RequiredError*>(&erreur) != nullptr) {
    return "Indiquez une commande (" + nomsDesCommandes(programme) + ").";
  }
  if (dynamic_cast<const CLI::ExtrasError*>(&erreur) != nullptr) {
    return "Argument inattendu.";
  }
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&erreur) != nullptr) {
    return "Nombre de valeurs incorrect pour une option.";
  }
  if (dynamic_cast<const CLI::ConversionError*>(&erreur) != nullptr ||
      dynamic_cast<const CLI::ValidationError*>(&erreur) != nullptr) {
    return "Valeur invalide pour une option.";
  }
  return "Ligne de commande invalide.";
}

} // namespace oblitrix::cli
