// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

#include <filesystem>
#include <memory>

namespace oblitrix {

class FrmTimbres;
struct EtatApplication;

// Style, font, pictures: what every run of the window shares, tests included.
void PreparerApplication();

// The relaunch mode of the update is chosen by a command line of exactly "/U".
bool EstModeRelance(const QStringList& arguments);

// Loads the flags and the update credentials, creates and initialises the main window, fills
// its update fields. Null when the window could not be initialised (the user has been told).
std::unique_ptr<FrmTimbres> LireParametres(EtatApplication& etat,
                                           const std::filesystem::path& dossierDonnees);

// The normal start-up: the version, the settings, the sound option's box, the window shown.
std::unique_ptr<FrmTimbres> Main(EtatApplication& etat,
                                 const std::filesystem::path& dossierDonnees);

} // namespace oblitrix
