// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tariffs/Tarifs.h"

#include <cstdlib>

// The shipped tariffs (OBLITRIX_DONNEES_SOURCE, given by the target), read once per fuzz process,
// so that bracketed codes take real values.
namespace oblitrix::fuzz {

inline const Tarifs& TarifsLivres()
{
  static const Tarifs tarifs = [] {
    Tarifs t;
    if (!t.Lirelestarifs(OBLITRIX_DONNEES_SOURCE)) {
      std::abort();
    }
    return t;
  }();
  return tarifs;
}

} // namespace oblitrix::fuzz
