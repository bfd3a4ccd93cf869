// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/FichierTexte.h"

// Every byte sequence decodes, and encodes back to the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
  const std::string_view octets(reinterpret_cast<const char*>(donnees), taille);
  const std::string texte = oblitrix::Cp1252VersUtf8(octets);
  if (oblitrix::Utf8VersCp1252(texte) != octets) {
    std::abort();
  }
  const auto lignes = oblitrix::DecouperLignes(octets);
  std::size_t total = 0;
  for (const auto& ligne : lignes) {
    total += ligne.size();
  }
  if (total > texte.size()) {
    std::abort();
  }
  return 0;
}
