// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace oblitrix {

enum class Format {
  Lettre = 0,
  Colis = 1,
};

// OptionPays 0, 1, 2.
enum class Pays {
  France = 0,
  OutreMer = 1,
  International = 2,
};

// OptionEnvoi 0 to 3; option 2 reads "Verte" or "Livre" after the rules.
enum class Envoi {
  Rapide = 0,
  Economique = 1,
  Option2 = 2,
  Suivie = 3,
};

// The mail item as the user describes it on the postage tab.
struct ObjetPostal
{
  Format format = Format::Lettre;
  Pays pays = Pays::France;
  int indexDomTom = -1;        // chosen entry of ComboDomTom, -1 for none
  int indexInternational = -1; // chosen entry of ComboInternational, -1 for none
  Envoi envoi = Envoi::Rapide;
  bool recommande = false; // CheckRecommande
  int indexNiveau = 0;     // ChoixR index 0 to 4, level = index + 1
  std::string poids = "20";

  bool operator==(const ObjetPostal&) const = default;
};

} // namespace oblitrix
