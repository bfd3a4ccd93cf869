// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/ModeleGrille.h"

namespace oblitrix {

class ListeSoluces;

// The solutions list as the grid GrilleSoluces shows it: "Valeur", "Nombre", "Catégories"
// with their sort marks, and the composition in a fourth column the view hides.
class ModeleSoluces : public ModeleGrille
{
  Q_OBJECT

public:
  explicit ModeleSoluces(const ListeSoluces& liste, QObject* parent = nullptr);

  // Takes the list as it is now.
  void actualiser();

private:
  const ListeSoluces& liste_;
};

} // namespace oblitrix
