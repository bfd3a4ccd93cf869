// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/FichiersDonnees.h"
#include "base/Resultat.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace oblitrix {

// Where the data folder may be, as found at start.
struct EmplacementsDonnees
{
  std::optional<std::filesystem::path> option; // --donnees DOSSIER
  std::filesystem::path dossierExecutable;     // a portable install keeps its data here
  std::vector<std::filesystem::path> modeles;  // installed copies of the shipped data
  std::optional<std::string> xdgDataHome;      // $XDG_DATA_HOME
  std::optional<std::string> home;             // $HOME
};

// The locations of this process: the executable's folder (/proc/self/exe), the installed
// data beside it (../share/oblitrix) and the environment.
EmplacementsDonnees EmplacementsDuProgramme(std::optional<std::filesystem::path> option);

// The data folder: the option when given; else the executable's folder when the six files
// stand there; else $XDG_DATA_HOME/oblitrix (~/.local/share/oblitrix), created when missing and
// given a copy of every shipped file it lacks (files already there are never replaced).
Resultat<std::filesystem::path> ResoudreDossierDonnees(const EmplacementsDonnees& emplacements);

} // namespace oblitrix
