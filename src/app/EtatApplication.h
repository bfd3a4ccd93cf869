// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace oblitrix {

// What the whole program shares for its run: the version, the update credentials and the two
// option flags, loaded from the settings at start.
struct EtatApplication
{
  QString VersionAppli;
  QString NomUtilisateur;
  QString MotDePasse;
  bool BoolBoutonsSonores = true;
  bool BoolLancementAuto = false;
};

} // namespace oblitrix
