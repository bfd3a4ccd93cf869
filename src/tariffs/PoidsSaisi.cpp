// SPDX-License-Identifier: GPL-3.0-or-later
#include "tariffs/PoidsSaisi.h"

#include "base/Nombres.h"

#include <array>

namespace oblitrix {

namespace {

// A thousand tonnes: beyond every tariff table, still far from where a double loses grams.
constexpr double PoidsMaximum = 1e9;

// Every blank a French keyboard or a copy from a document puts in a number, as one space:
// the no-break space and the narrow no-break space of "1 500" included.
std::string avecEspacesSimples(std::string_view texte)
{
  std::string resultat;
  for (std::size_t i = 0; i < texte.size(); ++i) {
    if (texte.compare(i, 2, "\xC2\xA0") == 0) {
      resultat += ' ';
      ++i;
    } else if (texte.compare(i, 3, "\xE2\x80\xAF") == 0) {
      resultat += ' ';
      i += 2;
    } else if (texte[i] == '\t') {
      resultat += ' ';
    } else {
      resultat += texte[i];
    }
  }
  const std::size_t debut = resultat.find_first_not_of(' ');
  if (debut == std::string::npos) {
    return {};
  }
  return resultat.substr(debut, resultat.find_last_not_of(' ') + 1 - debut);
}

bool chiffre(char c)
{
  return c >= '0' && c <= '9';
}

std::size_t chiffresDepuis(const std::string& texte, std::size_t i)
{
  std::size_t fin = i;
  while (fin < texte.size() && chiffre(texte[fin])) {
    ++fin;
  }
  return fin - i;
}

// The factor of a unit written after the number, in any case; 0 for no known unit.
double facteurDeLUnite(std::string unite)
{
  for (char& c : unite) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  static constexpr std::array<std::string_view, 5> grammes{"", "g", "gr", "gramme", "grammes"};
  static constexpr std::array<std::string_view, 5> kilos{"kg", "kilo", "kilos", "kilogramme",
                                                         "kilogrammes"};
  for (std::string_view u : grammes) {
    if (unite == u) {
      return 1;
    }
  }
  for (std::string_view u : kilos) {
    if (unite == u) {
      return 1000;
    }
  }
  return 0;
}

// The text as a message may quote it: not a whole pasted page.
std::string cite(std::string_view texte)
{
  constexpr std::size_t Longueur = 24;
  if (texte.size() <= Longueur) {
    return std::string(texte);
  }
  std::size_t coupe = Longueur;
  while (coupe > 0 && (static_cast<unsigned char>(texte[coupe]) & 0xC0) == 0x80) {
    --coupe; // never in the middle of a UTF-8 character
  }
  return std::string(texte.substr(0, coupe)) + "…";
}

PoidsSaisi refus(std::string message)
{
  PoidsSaisi poids;
  poids.etat = PoidsSaisi::Etat::Refuse;
  poids.message = std::move(message);
  return poids;
}

} // namespace

PoidsSaisi PoidsSaisi::Lire(std::string_view saisi)
{
  const std::string texte = avecEspacesSimples(saisi);
  if (texte.empty()) {
    PoidsSaisi poids;
    poids.message = "Indiquez le poids, par exemple 250 g ou 1,5 kg.";
    return poids;
  }
  const PoidsSaisi illisible =
      refus("« " + cite(saisi) +
            " » n'est pas un poids : écrivez par exemple 250, 250 g, 1 500 g ou 1,5 kg.");

  // Whole part: plain digits, or groups of three after a first group of one to three
  // ("1 500", "12 345 678"), each group after a single space.
  std::string nombre;
  std::size_t i = 0;
  const std::size_t premier = chiffresDepuis(texte, 0);
  if (premier == 0) {
    return illisible;
  }
  nombre.append(texte, 0, premier);
  i = premier;
  while (premier <= 3 && i + 4 <= texte.size() && texte[i] == ' ' &&
         chiffresDepuis(texte, i + 1) == 3) {
    nombre.append(texte, i + 1, 3);
    i += 4;
  }
  // Decimals after a comma or a point; "20," on the way to "20,5" is still 20.
  if (i < texte.size() && (texte[i] == ',' || texte[i] == '.')) {
    const std::size_t decimales = chiffresDepuis(texte, i + 1);
    // "1.500" may be one and a half or fifteen hundred: a point between groups of three is
    // how some write thousands.
    if (texte[i] == '.' && decimales == 3 && nombre.size() <= 3 && i == premier) {
      return refus("« " + cite(saisi) + " » peut se lire de deux façons : écrivez " + nombre + ' ' +
                   texte.substr(i + 1, 3) + " ou " + nombre + ',' + texte.substr(i + 1, 3) + '.');
    }
    nombre += '.';
    nombre.append(texte, i + 1, decimales);
    i += 1 + decimales;
  }
  while (i < texte.size() && texte[i] == ' ') {
    ++i;
  }
  const double facteur = facteurDeLUnite(texte.substr(i));
  if (facteur == 0) {
    return illisible;
  }
  // Only digits and one point are left: the shared reader reads them as they stand.
  const double grammes = ValeurNumerique(nombre) * facteur;
  if (!(grammes < PoidsMaximum)) {
    return illisible;
  }
  if (!(grammes > 0)) {
    return refus("Le poids doit être plus grand que 0 g.");
  }
  PoidsSaisi poids;
  poids.etat = Etat::Lu;
  poids.grammes = grammes;
  return poids;
}

} // namespace oblitrix
