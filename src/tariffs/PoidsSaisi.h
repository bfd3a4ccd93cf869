// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace oblitrix {

// The weight of a mail item as a French user writes it, read into grams: "250", "250 g",
// "20,5", "1,5 kg", "1 500 g", "2 kilos". Anything else is refused as a whole, never read up
// to its first odd character: "1e3", "-5", "2 kg 300", "1 1,5600 kg" are no weights.
// The window's weight field and the command line's --poids both read through here; the other
// numbers of the program (cells, files) keep going through ValeurNumerique.
struct PoidsSaisi
{
  enum class Etat {
    Lu,     // grammes holds the weight, above zero
    Vide,   // nothing typed yet: no price, no reproach
    Refuse, // not a weight: the field is marked and message says why
  };

  Etat etat = Etat::Vide;
  double grammes = 0;
  // Short French text for the user, empty when read.
  std::string message;

  bool lu() const { return etat == Etat::Lu; }

  static PoidsSaisi Lire(std::string_view texte);
};

} // namespace oblitrix
