#include "tariffs/Nombres.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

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
  char tampon[64];
  std::snprintf(tampon, sizeof tampon, "%.14e", valeur);
  const char* p = tampon;
  if (*p == '-') {
    d.negatif = true;
    ++p;
  }
  for (; *p != 'e' && *p != '\0'; ++p) {
    if (*p >= '0' && *p <= '9') {
      d.chiffres.push_back(*p);
    }
  }
  if (*p == 'e') {
    d.exposant = std::atoi(p + 1);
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
  double valeur = std::strtod(nombre.c_str(), nullptr);
  if (std::isinf(valeur)) {
    valeur = valeur > 0 ? DBL_MAX : -DBL_MAX;
  }
  return valeur;
}

std::string FormatDeuxDecimales(double valeur, char separateur)
{
  const DecimalVisible d = decimalVisible(valeur);
  return avecVirgule(d.negatif, unitesArrondies(d, 2, Demi::LoinDeZero), 2, separateur);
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
  const DecimalVisible d = decimalVisible(valeur);
  const std::string texte = avecVirgule(d.negatif, unitesArrondies(d, 2, Demi::Pair), 2, '.');
  return std::strtod(texte.c_str(), nullptr);
}

} // namespace oblitrix
