// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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

// The function the module exports under NomFabriqueLecteurSon; the caller owns the result.
using FabriqueLecteurSon = LecteurSon* (*)();
inline constexpr const char* NomFabriqueLecteurSon = "oblitrix_creer_lecteur_son";

} // namespace oblitrix
