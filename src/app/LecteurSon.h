// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/ChargeurModules.h"

namespace oblitrix {

// The playback of the click. It comes from a module that the program loads when it starts the
// sound system, after its window is up: the multimedia library and the sound server's client
// are then not linked into the program, whose start they would slow down and enlarge.
class LecteurSon
{
public:
  virtual ~LecteurSon() = default;

  // True when the system has an audio output to play on.
  virtual bool sortiePresente() const = 0;
  // Plays the click in the background; a click still playing is replaced.
  virtual void jouer() = 0;
};

// The module's one entry point: a new player, owned by the caller.
using FabriqueLecteurSon = LecteurSon* (*)();
inline constexpr DescriptionModule ModuleSon{"oblitrix-son.so", "le module de son d'Oblitrix",
                                             "oblitrix_creer_lecteur_son"};

} // namespace oblitrix
