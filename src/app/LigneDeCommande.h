// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace oblitrix {

// What the window's command line asks for, read before any display is opened: help and the
// version are printed from a terminal without one, and a mistyped option is refused.
class LigneDeCommande
{
public:
  enum class Action {
    Demarrer, // the window
    Relance,  // exactly "/U": the update's relaunch mode
    Aide,
    Version,
    Refus, // `message` says why; exit status 2
  };

  // The arguments after the program's name. Qt's own options (-platform, -session, -style…)
  // are let through with their value: QApplication takes them.
  static LigneDeCommande Analyser(const std::vector<std::string>& arguments);

  static std::string TexteAide();
  static std::string TexteVersion();

  Action action = Action::Demarrer;
  std::optional<std::string> donnees;
  bool quitterApresAffichage = false;
  std::string message;
};

} // namespace oblitrix
