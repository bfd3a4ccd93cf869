// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/Nombres.h"

// Any text reads as a finite number, and the writers accept whatever the reader gives.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
  const std::string_view texte(reinterpret_cast<const char*>(donnees), taille);
  const double valeur = oblitrix::ValeurNumerique(texte);
  if (!std::isfinite(valeur)) {
    std::abort();
  }
  const std::string deuxDecimales = oblitrix::FormatDeuxDecimales(valeur);
  const std::string court = oblitrix::TexteDecimal(valeur);
  // What the program writes, it reads back to the same amount.
  if (std::fabs(oblitrix::ValeurNumerique(court) - valeur) > std::fabs(valeur) * 1e-14) {
    std::abort();
  }
  if (std::fabs(oblitrix::ValeurNumerique(deuxDecimales) - valeur) >
      0.005 + std::fabs(valeur) * 1e-14) {
    std::abort();
  }
  (void)oblitrix::ArrondiDeuxDecimalesPair(valeur);
  (void)oblitrix::EntierSature<std::int32_t>(oblitrix::ArrondiPair(valeur));
  return 0;
}
