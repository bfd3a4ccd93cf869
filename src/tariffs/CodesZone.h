// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Resultat.h"

#include <string>
#include <string_view>

namespace oblitrix {

class Tarifs;

// The columns of the destination table: the name, then the four zone codes.
inline constexpr int ColonneNom = 0;
inline constexpr int ColonneCodeColis = 1;
inline constexpr int ColonneCodeLettre = 2;
inline constexpr int ColonneCodeLivres = 3;
inline constexpr int ColonneCodeSuivie = 4;

// What a cell of the destination table may hold, as the price computation reads it:
//  - Colis: a zone letter whose column is a foreign zone of both parcel tables (A to C with the
//    shipped tables), "@" (the France price), "?" (no parcel), "OM1", "OM2", or empty (zone A);
//  - Lettre: a zone letter of both letter tables (A, B), "@", "?", "OM1", "OM2", or empty;
//  - Livres: "LB2" or empty;
//  - Suivie: "LS", "LSA", "LSB", "LSO", or empty (no tracked letter);
//  - the name: any text on one line, not empty.
// Codes are taken in capitals ("a" is "A"), without blanks around them. A text the program
// would not know is refused with a message that names the codes it knows.
Resultat<std::string> CelluleDeDestination(int colonne, std::string_view texte,
                                           const Tarifs& tarifs);

} // namespace oblitrix
