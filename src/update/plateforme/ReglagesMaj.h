// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace oblitrix {

// The update's settings as the window stores them (application "TIMBRES", section "MAJ"), for
// the programs that do not open the window.
class ReglagesMaj
{
public:
  static QString Utilisateur();
  // The password turned back from its protected form; empty when there is none or it cannot be
  // read.
  static QString MotDePasse();
  // "MAJ"/"ADRESSE", the maker's update folder by default.
  static QString Adresse();
  // The key of the protected password: beside the settings file.
  static QString CheminCle();
  // A build for a distribution package: the package manager, not the update, replaces the
  // program.
  static bool PaquetDistribution();
};

} // namespace oblitrix
