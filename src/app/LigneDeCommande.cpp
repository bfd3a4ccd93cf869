// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/LigneDeCommande.h"

#include "Version.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace oblitrix {

namespace {

// The options QGuiApplication and QApplication read for themselves, written with one dash or
// two; the desktop's session manager restarts the program with -session.
constexpr std::array<std::string_view, 16> OptionsQtAvecValeur{"platform",
                                                               "platformpluginpath",
                                                               "platformtheme",
                                                               "plugin",
                                                               "qwindowgeometry",
                                                               "qwindowicon",
                                                               "qwindowtitle",
                                                               "geometry",
                                                               "title",
                                                               "icon",
                                                               "session",
                                                               "display",
                                                               "name",
                                                               "style",
                                                               "stylesheet",
                                                               "qmljsdebugger"};
// Options matched on their whole name after the dashes, so "-reverse=x" is refused where
// "-style=x" is accepted; a name in neither list stops the reading with a refusal.
constexpr std::array<std::string_view, 5> OptionsQtSansValeur{"reverse", "widgetcount",
                                                              "testability", "nograb", "dograb"};

// A linear search for an exact, case-sensitive match.
template <std::size_t N>
bool contient(const std::array<std::string_view, N>& noms, std::string_view nom)
{
  return std::find(noms.begin(), noms.end(), nom) != noms.end();
}

// Only the action and the message are set; donnees and quitterApresAffichage keep their defaults,
// since the caller exits without starting the window.
LigneDeCommande refus(std::string message)
{
  LigneDeCommande ligne;
  ligne.action = LigneDeCommande::Action::Refus;
  ligne.message = std::move(message) + "\nAide : oblitrix --help";
  return ligne;
}

} // namespace

// Every argument is read before help or version is chosen, but the first bad one stops the
// reading. {"--version", "-h"} gives Aide, and {"-h", "--bogus"} gives Refus, not Aide.
LigneDeCommande LigneDeCommande::Analyser(const std::vector<std::string>& arguments)
{
  LigneDeCommande ligne;
  // "/U" counts only as the sole argument; beside others it is refused as an unexpected argument.
  if (arguments.size() == 1 && arguments.front() == "/U") {
    ligne.action = Action::Relance;
    return ligne;
  }
  bool aide = false;
  bool version = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "-h" || argument == "--help") {
      aide = true;
    } else if (argument == "--version") {
      version = true;
    } else if (argument == "--quitter-apres-affichage") {
      ligne.quitterApresAffichage = true;
    } else if (argument.rfind("--donnees=", 0) == 0) {
      // A later --donnees replaces an earlier one; "--donnees=" with nothing after it sets an
      // empty folder, not an absent one.
      ligne.donnees = argument.substr(std::string_view("--donnees=").size());
    } else if (argument == "--donnees") {
      if (i + 1 == arguments.size()) {
        return refus("Valeur manquante pour l'option --donnees (un dossier).");
      }
      ligne.donnees = arguments[++i];
    } else if (argument.size() > 1 && argument[0] == '-') {
      std::string_view nom(argument);
      // "--style=fusion" gives nom "style=fusion" and egal 5: "style" is in the list and carries
      // its value, so nothing is skipped. "-style fusion" has no '=', so the next argument
      // "fusion" is skipped as its value.
      nom.remove_prefix(nom.rfind("--", 0) == 0 ? 2 : 1);
      const std::size_t egal = nom.find('=');
      if (contient(OptionsQtAvecValeur, nom.substr(0, egal))) {
        if (egal == std::string_view::npos) {
          ++i;
        }
      } else if (!contient(OptionsQtSansValeur, nom)) {
        return refus("Option inconnue : " + argument);
      }
    } else {
      return refus("Argument inattendu : " + argument);
    }
  }
  // Help wins over version whatever their order.
  if (aide) {
    ligne.action = Action::Aide;
  } else if (version) {
    ligne.action = Action::Version;
  }
  return ligne;
}

std::string LigneDeCommande::TexteAide()
{
  return "Utilisation : oblitrix [--donnees DOSSIER]\n"
         "Oblitrix : affranchissement d'un envoi et choix des timbres.\n"
         "\n"
         "Options :\n"
         "  --donnees DOSSIER  Dossier des fichiers de tarifs et du stock\n"
         "  -h, --help         Affiche cette aide\n"
         "  --version          Affiche la version\n"
         "\n"
         "La commande oblitrix-cli fait les mêmes calculs depuis un terminal.\n";
}

std::string LigneDeCommande::TexteVersion()
{
  return "oblitrix " + VersionAppli() + "\n";
}

} // namespace oblitrix
