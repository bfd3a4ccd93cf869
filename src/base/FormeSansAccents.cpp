// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/FormeSansAccents.h"

#include <array>

namespace oblitrix {

namespace {

struct Lettre
{
  std::string_view utf8;
  std::string_view forme;
};

// The accented letters of French (and the few a neighbour's name brings), both cases.
constexpr std::array<Lettre, 52> Lettres{{
    {"à", "a"},  {"â", "a"},  {"ä", "a"},        {"á", "a"}, {"ã", "a"}, {"å", "a"},  {"À", "a"},
    {"Â", "a"},  {"Ä", "a"},  {"Á", "a"},        {"Ã", "a"}, {"Å", "a"}, {"ç", "c"},  {"Ç", "c"},
    {"é", "e"},  {"è", "e"},  {"ê", "e"},        {"ë", "e"}, {"É", "e"}, {"È", "e"},  {"Ê", "e"},
    {"Ë", "e"},  {"î", "i"},  {"ï", "i"},        {"í", "i"}, {"ì", "i"}, {"Î", "i"},  {"Ï", "i"},
    {"Í", "i"},  {"ô", "o"},  {"ö", "o"},        {"ó", "o"}, {"ò", "o"}, {"õ", "o"},  {"Ô", "o"},
    {"Ö", "o"},  {"Ó", "o"},  {"ù", "u"},        {"û", "u"}, {"ü", "u"}, {"ú", "u"},  {"Ù", "u"},
    {"Û", "u"},  {"Ü", "u"},  {"ÿ", "y"},        {"ñ", "n"}, {"Ñ", "n"}, {"œ", "oe"}, {"Œ", "oe"},
    {"æ", "ae"}, {"Æ", "ae"}, {"\xC2\xA0", " "},
}};

} // namespace

std::string FormeSansAccents(std::string_view texte)
{
  std::string forme;
  for (std::size_t i = 0; i < texte.size();) {
    std::string_view ajout = texte.substr(i, 1);
    std::size_t longueur = 1;
    for (const Lettre& l : Lettres) {
      if (!l.utf8.empty() && texte.compare(i, l.utf8.size(), l.utf8) == 0) {
        ajout = l.forme;
        longueur = l.utf8.size();
        break;
      }
    }
    i += longueur;
    for (char c : ajout) {
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
        if (!forme.empty() && forme.back() != ' ') {
          forme += ' ';
        }
      } else {
        forme += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
      }
    }
  }
  if (!forme.empty() && forme.back() == ' ') {
    forme.pop_back();
  }
  return forme;
}

} // namespace oblitrix
