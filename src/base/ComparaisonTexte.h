// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace oblitrix {

// UTF-8 text with its ASCII letters in lower case and the accented Latin letters of French
// (and the other Latin-1 ones) without their accent: "Février", "FEVRIER" and "février" give
// "fevrier"; "œ" gives "oe". Other characters are kept as they are.
std::string SansAccentNiCasse(std::string_view texte);

// What a person means by a short text, to compare it with another: SansAccentNiCasse, then every
// run of characters that are neither ASCII letters nor digits becomes one space, none at either
// end. "Valeur (€)" gives "valeur", " Qtté " gives "qtte", "valeur_permanente" gives
// "valeur permanente".
std::string CleDeComparaison(std::string_view texte);

} // namespace oblitrix
