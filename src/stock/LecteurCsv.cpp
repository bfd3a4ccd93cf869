// SPDX-License-Identifier: GPL-3.0-or-later
#include "stock/LecteurCsv.h"

namespace oblitrix {

std::vector<EnregistrementCsv> LecteurCsv::Decouper(std::string_view texte, char separateur)
{
  std::vector<EnregistrementCsv> enregistrements;
  int ligne = 1;
  std::size_t i = 0;
  while (i < texte.size()) {
    EnregistrementCsv enregistrement;
    enregistrement.ligne = ligne;
    std::string champ;
    bool finEnregistrement = false;
    while (!finEnregistrement) {
      if (i < texte.size() && texte[i] == '"') {
        // Quoted: up to the lone closing quote; what follows it up to the separator is kept,
        // as spreadsheets do with a stray text after the quote.
        ++i;
        for (;;) {
          if (i >= texte.size()) {
            enregistrement.guillemetOuvert = true;
            break;
          }
          const char c = texte[i++];
          if (c == '"') {
            if (i < texte.size() && texte[i] == '"') {
              champ += '"';
              ++i;
              continue;
            }
            break;
          }
          if (c == '\n') {
            ++ligne;
          }
          champ += c;
        }
      }
      while (i < texte.size() && texte[i] != separateur && texte[i] != '\n') {
        champ += texte[i++];
      }
      if (i < texte.size() && texte[i] == separateur) {
        ++i;
      } else {
        // End of the line or of the text: a CR before the LF belongs to the line end.
        if (!champ.empty() && champ.back() == '\r') {
          champ.pop_back();
        }
        if (i < texte.size()) {
          ++i;
          ++ligne;
        }
        finEnregistrement = true;
      }
      enregistrement.champs.push_back(std::move(champ));
      champ.clear();
    }
    enregistrements.push_back(std::move(enregistrement));
  }
  return enregistrements;
}

std::string LecteurCsv::Champ(std::string_view texte, char separateur)
{
  if (texte.find_first_of(std::string{separateur, '"', '\r', '\n'}) == std::string_view::npos) {
    return std::string(texte);
  }
  std::string sortie = "\"";
  for (const char c : texte) {
    if (c == '"') {
      sortie += '"';
    }
    sortie += c;
  }
  sortie += '"';
  return sortie;
}

} // namespace oblitrix
