// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/ControleCellule.h"

#include "base/Nombres.h"

#include <algorithm>
#include <cmath>

namespace oblitrix {

namespace {

std::string_view sansBlancs(std::string_view texte)
{
  const std::size_t debut = texte.find_first_not_of(" \t");
  if (debut == std::string_view::npos) {
    return {};
  }
  return texte.substr(debut, texte.find_last_not_of(" \t") + 1 - debut);
}

// The cell as a message quotes it: a whole line of garbage is cut short.
std::string cite(std::string_view texte)
{
  constexpr std::size_t Montre = 40;
  if (texte.size() <= Montre) {
    return "« " + std::string(texte) + " »";
  }
  std::size_t coupe = Montre;
  // Never in the middle of a UTF-8 character.
  while (coupe > 0 && (static_cast<unsigned char>(texte[coupe]) & 0xC0) == 0x80) {
    --coupe;
  }
  return "« " + std::string(texte.substr(0, coupe)) + "… »";
}

// A bound as a French text writes it: 99 999, 999,99, 99 999,99.
std::string texteBorne(double valeur)
{
  if (valeur == std::floor(valeur)) {
    return TexteEntierFrancais(valeur);
  }
  const std::string deuxDecimales = FormatDeuxDecimales(valeur);
  const std::size_t virgule = deuxDecimales.find(',');
  return TexteEntierFrancais(std::floor(valeur)) + deuxDecimales.substr(virgule);
}

std::optional<unsigned> premierControle(std::string_view texte, bool tabulationPermise)
{
  for (const char c : texte) {
    const auto octet = static_cast<unsigned char>(c);
    if ((octet < 0x20 && !(tabulationPermise && c == '\t')) || octet == 0x7F) {
      return octet;
    }
  }
  return std::nullopt;
}

} // namespace

bool EstNombreSimple(std::string_view texte)
{
  const std::size_t separateur = texte.find_first_of(".,");
  const std::string_view entiere = texte.substr(0, separateur);
  const std::string_view decimales =
      separateur == std::string_view::npos ? std::string_view() : texte.substr(separateur + 1);
  const auto chiffres = [](std::string_view t) {
    return std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (entiere.empty() || !chiffres(entiere) || !chiffres(decimales)) {
    return false;
  }
  return separateur == std::string_view::npos || !decimales.empty();
}

bool ContientCaractereDeControle(std::string_view texte, bool tabulationPermise)
{
  return premierControle(texte, tabulationPermise).has_value();
}

RefusCellule RefusTexte(std::string_view texte, std::string_view nom, std::size_t octetsMaximum,
                        bool tabulationPermise)
{
  if (const std::optional<unsigned> code = premierControle(texte, tabulationPermise)) {
    return std::string(nom) + " contient un caractère de contrôle (code " + std::to_string(*code) +
           ")";
  }
  if (texte.size() > octetsMaximum) {
    return std::string(nom) + " " + cite(texte) + " dépasse " +
           TexteEntierFrancais(static_cast<double>(octetsMaximum)) + " caractères";
  }
  return std::nullopt;
}

RefusCellule RefusNombre(std::string_view texte, const RegleNombre& regle)
{
  if (RefusCellule controle = RefusTexte(texte, regle.nom, texte.size())) {
    return controle;
  }
  const std::string_view nombre = sansBlancs(texte);
  const std::string nature =
      regle.zeroPermis ? " n'est pas un nombre positif ou nul" : " n'est pas un nombre positif";
  if (nombre.empty()) {
    if (regle.videPermis) {
      return std::nullopt;
    }
    return std::string(regle.nom) + " " + cite(nombre) + nature;
  }
  if (!EstNombreSimple(nombre)) {
    return std::string(regle.nom) + " " + cite(nombre) + nature;
  }
  const double valeur = ValeurNumerique(nombre);
  if (valeur == 0.0) {
    if (regle.zeroPermis) {
      return std::nullopt;
    }
    return std::string(regle.nom) + " " + cite(nombre) + nature;
  }
  if (valeur < regle.minimum || !(valeur <= regle.maximum)) {
    if (regle.minimum > 0.0) {
      return std::string(regle.nom) + " " + cite(nombre) + " n'est pas entre " +
             texteBorne(regle.minimum) + " et " + texteBorne(regle.maximum);
    }
    return std::string(regle.nom) + " " + cite(nombre) + " dépasse " + texteBorne(regle.maximum);
  }
  return std::nullopt;
}

std::string MessageCelluleRefusee(const std::filesystem::path& fichier, std::size_t ligne,
                                  std::size_t colonne, std::string_view raison)
{
  std::string message = "Le fichier " + fichier.string() + ", ligne " + std::to_string(ligne);
  if (colonne > 0) {
    message += ", colonne " + std::to_string(colonne);
  }
  return message + " : " + std::string(raison) + ".";
}

std::string TexteEntierFrancais(double valeur)
{
  const std::string chiffres = TexteDecimal(std::floor(std::fabs(valeur)), ',');
  std::string texte = valeur < 0.0 ? "-" : "";
  for (std::size_t i = 0; i < chiffres.size(); ++i) {
    // Groups of three from the right, as a French text writes them (from 10 000 on).
    if (i > 0 && (chiffres.size() - i) % 3 == 0 && chiffres.size() > 4) {
      texte += ' ';
    }
    texte += chiffres[i];
  }
  return texte;
}

} // namespace oblitrix
