// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

// Numbers as the program reads and writes them. Every amount or weight taken from a cell, a
// field or a file goes through ValeurNumerique; every amount shown goes through the writers
// here, so the comma/point rules live in one place.
namespace oblitrix {

inline constexpr double FrancsParEuro = 6.55957;

// Drops every "e"/"E", reads "," as ".", ignores blanks, tabs and line feeds, then reads the
// leading decimal number (sign, digits, one point, digits). No number gives 0.
double ValeurNumerique(std::string_view texte);

// "0.00": two decimals, halves away from zero, decided on the value as a person sees it (the
// double's 15-significant-digit decimal form). The separator is the comma unless told otherwise.
std::string FormatDeuxDecimales(double valeur, char separateur = ',');

// The number FormatDeuxDecimales(valeur) reads back as, ValeurNumerique of that text, mostly
// without writing it.
double ValeurDeuxDecimales(double valeur);

// The plain shortest decimal text of a double (15 significant digits, no trailing zeros,
// never an exponent): 50, 20,5, 0,6.
std::string TexteDecimal(double valeur, char separateur = ',');

// Nearest whole number, halves to the even one (20.5 -> 20, 21.5 -> 22).
double ArrondiPair(double valeur);

// Down to the whole number below (2.7 -> 2, -2.5 -> -3).
double ArrondiInferieur(double valeur);

// Two decimals, halves to even, on the 15-significant-digit decimal form.
double ArrondiDeuxDecimalesPair(double valeur);

// A whole double clamped into an integer type (non-finite values give 0).
template <class Entier> Entier EntierSature(double valeur)
{
  if (!(valeur == valeur)) {
    return 0;
  }
  if (valeur >= static_cast<double>(std::numeric_limits<Entier>::max())) {
    return std::numeric_limits<Entier>::max();
  }
  if (valeur <= static_cast<double>(std::numeric_limits<Entier>::min())) {
    return std::numeric_limits<Entier>::min();
  }
  return static_cast<Entier>(valeur);
}

// a + b held at the type's bounds rather than overflowing: sums of counts read from files never
// wrap around.
template <class Entier> Entier SommeSaturee(Entier a, Entier b)
{
  Entier somme = 0;
  if (__builtin_add_overflow(a, b, &somme)) {
    return b > 0 ? std::numeric_limits<Entier>::max() : std::numeric_limits<Entier>::min();
  }
  return somme;
}

} // namespace oblitrix
