// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/ComparaisonTexte.h"

#include <array>

namespace oblitrix {

namespace {

// The letters of U+00C0 to U+00FF without their accent, by their second UTF-8 byte (0x80 to
// 0xBF after 0xC3); an empty text for the two signs of that range (× and ÷).
constexpr std::array<std::string_view, 64> Latin1 = {
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",
    "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "ss",
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",
    "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "y"};

bool lettreOuChiffre(char c)
{
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

} // namespace

std::string SansAccentNiCasse(std::string_view texte)
{
  std::string sortie;
  sortie.reserve(texte.size());
  for (std::size_t i = 0; i < texte.size(); ++i) {
    const auto c = static_cast<unsigned char>(texte[i]);
    const auto suivant = i + 1 < texte.size() ? static_cast<unsigned char>(texte[i + 1])
                                              : static_cast<unsigned char>(0);
    if (c == 0xC3 && suivant >= 0x80 && suivant <= 0xBF) {
      const std::string_view lettre = Latin1[suivant - 0x80u];
      // The two signs of the range stay as they are.
      sortie += lettre.empty() ? texte.substr(i, 2) : lettre;
      ++i;
    } else if (c == 0xC5 && (suivant == 0x92 || suivant == 0x93)) {
      sortie += "oe";
      ++i;
    } else if (c == 0xC5 && suivant == 0xB8) {
      sortie += 'y';
      ++i;
    } else if (c >= 'A' && c <= 'Z') {
      sortie += static_cast<char>(c - 'A' + 'a');
    } else {
      sortie += static_cast<char>(c);
    }
  }
  return sortie;
}

std::string CleDeComparaison(std::string_view texte)
{
  std::string cle;
  bool separe = false;
  for (const char c : SansAccentNiCasse(texte)) {
    if (!lettreOuChiffre(c)) {
      separe = !cle.empty();
      continue;
    }
    if (separe) {
      cle += ' ';
      separe = false;
    }
    cle += c;
  }
  return cle;
}

} // namespace oblitrix
