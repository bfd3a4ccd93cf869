// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Nombres.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <system_error>

namespace oblitrix {

namespace {

// A double as a person reads it: 15 significant digits d1.d2...d15 times 10^exposant.
struct DecimalVisible
{
  bool negatif = false;
  std::string chiffres; // exactly 15 digits, or empty for zero
  int exposant = 0;
};

DecimalVisible decimalVisible(double valeur)
{
  DecimalVisible d;
  if (!std::isfinite(valeur) || valeur == 0.0) {
    return d;
  }
  // to_chars ignores the C library's locale: under fr_FR printf would write a comma here.
  char tampon[64];
  const auto [fin, erreur] =
      std::to_chars(tampon, tampon + sizeof tampon, valeur, std::chars_format::scientific, 14);
  if (erreur != std::errc{}) {
    return d;
  }
  const char* p = tampon;
  if (p != fin && *p == '-') {
    d.negatif = true;
    ++p;
  }
  for (; p != fin && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') {
      d.chiffres.push_back(*p);
    }
  }
  if (p != fin && *p == 'e') {
    ++p;
    const bool exposantNegatif = p != fin && *p == '-';
    if (p != fin && (*p == '-' || *p == '+')) {
      ++p;
    }
    std::from_chars(p, fin, d.exposant);
    d.exposant = exposantNegatif ? -d.exposant : d.exposant;
  }
  return d;
}

enum class Demi { LoinDeZero, Pair };

// The value rounded to a whole number of units of 10^-decimales, as a digit string.
std::string unitesArrondies(const DecimalVisible& d, int decimales, Demi demi)
{
  if (d.chiffres.empty()) {
    return "0";
  }
  const int gardes = d.exposant + 1 + decimales; // digits left of the rounding point
  const int total = static_cast<int>(d.chiffres.size());
  if (gardes >= total) {
    return d.chiffres + std::string(static_cast<std::size_t>(gardes - total), '0');
  }
  if (gardes < 0) {
    return "0";
  }
  std::string garde = d.chiffres.substr(0, static_cast<std::size_t>(gardes));
  const std::string reste = d.chiffres.substr(static_cast<std::size_t>(gardes));
  int comparaison = 0; // reste against one half
  if (reste[0] > '5') {
    comparaison = 1;
  } else if (reste[0] < '5') {
    comparaison = -1;
  } else {
    comparaison = reste.find_first_not_of('0', 1) == std::string::npos ? 0 : 1;
  }
  bool monter = comparaison > 0;
  if (comparaison == 0) {
    const bool impair = !garde.empty() && ((garde.back() - '0') % 2 == 1);
    monter = demi == Demi::LoinDeZero || impair;
  }
  if (garde.empty()) {
    garde = "0";
  }
  if (monter) {
    int i = static_cast<int>(garde.size()) - 1;
    while (i >= 0 && garde[static_cast<std::size_t>(i)] == '9') {
      garde[static_cast<std::size_t>(i)] = '0';
      --i;
    }
    if (i < 0) {
      garde.insert(garde.begin(), '1');
    } else {
      ++garde[static_cast<std::size_t>(i)];
    }
  }
  const auto debut = garde.find_first_not_of('0');
  return debut == std::string::npos ? "0" : garde.substr(debut);
}

// Digit string of units of 10^-decimales written with the point inserted.
std::string avecVirgule(bool negatif, std::string unites, int decimales, char separateur)
{
  if (unites.size() <= static_cast<std::size_t>(decimales)) {
    unites.insert(0, static_cast<std::size_t>(decimales) + 1 - unites.size(), '0');
  }
  std::string texte;
  if (negatif && unites.find_first_not_of('0') != std::string::npos) {
    texte.push_back('-');
  }
  const std::size_t entier = unites.size() - static_cast<std::size_t>(decimales);
  texte.append(unites, 0, entier);
  if (decimales > 0) {
    texte.push_back(separateur);
    texte.append(unites, entier);
  }
  return texte;
}

// A plain decimal text (optional sign, digits, at most one point) read whatever the C library's
// locale: strtod stops at the point under fr_FR. Too large a number gives the largest double.
double LireDecimal(std::string_view texte)
{
  bool negatif = false;
  if (!texte.empty() && (texte.front() == '-' || texte.front() == '+')) {
    negatif = texte.front() == '-';
    texte.remove_prefix(1);
  }
  double valeur = 0.0;
  const auto [fin, erreur] =
      std::from_chars(texte.data(), texte.data() + texte.size(), valeur, std::chars_format::fixed);
  if (erreur == std::errc::result_out_of_range) {
    // Beyond the doubles, or a nonzero value too small for them: which of the two is told by
    // whether a nonzero digit stands before the point.
    const std::string_view entier = texte.substr(0, texte.find('.'));
    valeur = entier.find_first_not_of('0') != std::string_view::npos ? DBL_MAX : 0.0;
  } else if (erreur != std::errc{}) {
    valeur = 0.0;
  }
  return negatif ? -valeur : valeur;
}

// The cents of a value whose 15-significant-digit form lies clearly away from a half cent,
// decided without text. Below 1e9 in magnitude that form is within 5e-7 of the value, and the
// product by 100 within 8e-6 of its exact value: a product more than 1e-4 away from a half
// rounds to the same whole number as the decimal form, whichever way halves go. Other values
// (and non-finite ones) give nothing, and are decided on the text.
std::optional<double> centimesSansTexte(double valeur)
{
  if (!(std::fabs(valeur) < 1e9)) {
    return std::nullopt;
  }
  const double produit = valeur * 100.0;
  const double centimes = std::nearbyint(produit);
  if (!(std::fabs(produit - centimes) < 0.4999)) {
    return std::nullopt;
  }
  return centimes + 0.0; // never a negative zero: the text of zero has no sign
}

} // namespace

double ValeurNumerique(std::string_view texte)
{
  std::string nombre;
  bool signeVu = false;
  bool chiffreVu = false;
  bool pointVu = false;
  for (char c : texte) {
    if (c == 'e' || c == 'E' || c == ' ' || c == '\t' || c == '\n') {
      continue;
    }
    if (c == ',') {
      c = '.';
    }
    if ((c == '-' || c == '+') && !signeVu && !chiffreVu && !pointVu) {
      signeVu = true;
      nombre.push_back(c);
    } else if (c >= '0' && c <= '9') {
      chiffreVu = true;
      nombre.push_back(c);
    } else if (c == '.' && !pointVu) {
      pointVu = true;
      nombre.push_back(c);
    } else {
      break;
    }
  }
  if (!chiffreVu) {
    return 0.0;
  }
  return LireDecimal(nombre);
}

std::string FormatDeuxDecimales(double valeur, char separateur)
{
  if (const std::optional<double> centimes = centimesSansTexte(valeur)) {
    const auto unites = static_cast<std::int64_t>(std::fabs(*centimes));
    std::string texte = *centimes < 0.0 ? "-" : "";
    texte += std::to_string(unites / 100);
    texte += separateur;
    texte += static_cast<char>('0' + unites % 100 / 10);
    texte += static_cast<char>('0' + unites % 10);
    return texte;
  }
  const DecimalVisible d = decimalVisible(valeur);
  return avecVirgule(d.negatif, unitesArrondies(d, 2, Demi::LoinDeZero), 2, separateur);
}

double ValeurDeuxDecimales(double valeur)
{
  // The text of whole cents is read back as the nearest double to them.
  if (const std::optional<double> centimes = centimesSansTexte(valeur)) {
    return *centimes / 100.0;
  }
  return ValeurNumerique(FormatDeuxDecimales(valeur));
}

std::string TexteDecimal(double valeur, char separateur)
{
  const DecimalVisible d = decimalVisible(valeur);
  if (d.chiffres.empty()) {
    return "0";
  }
  std::string chiffres = d.chiffres;
  while (chiffres.size() > 1 && chiffres.back() == '0') {
    chiffres.pop_back();
  }
  const int decimales = std::max(0, static_cast<int>(chiffres.size()) - 1 - d.exposant);
  const std::string unites = unitesArrondies(d, decimales, Demi::Pair);
  return avecVirgule(d.negatif, unites, decimales, separateur);
}

double ArrondiPair(double valeur)
{
  return std::nearbyint(valeur);
}

double ArrondiInferieur(double valeur)
{
  return std::floor(valeur);
}

double ArrondiDeuxDecimalesPair(double valeur)
{
  // Both ways read back the nearest double to the same number of cents.
  if (const std::optional<double> centimes = centimesSansTexte(valeur)) {
    return *centimes / 100.0;
  }
  const DecimalVisible d = decimalVisible(valeur);
  const std::string texte = avecVirgule(d.negatif, unitesArrondies(d, 2, Demi::Pair), 2, '.');
  return LireDecimal(texte);
}

} // namespace oblitrix
