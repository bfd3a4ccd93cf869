// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/ModeleGrille.h"

namespace oblitrix {

class DetailSoluce;

// The detail of the solution shown, as the grid GrilleRésultat shows it: "€", "F", "Qtté" and
// "V.P.", each cell and caption giving its whole text as its tool tip.
class ModeleDetail : public ModeleGrille
{
  Q_OBJECT

public:
  explicit ModeleDetail(const DetailSoluce& detail, QObject* parent = nullptr);

  // Takes the detail as it is now.
  void actualiser();

private:
  const DetailSoluce& detail_;
};

} // namespace oblitrix
