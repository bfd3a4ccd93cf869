// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace oblitrix {
class Affranchissement;
}

namespace oblitrix::cli {

// The price of the item as `tarif --json` writes it; `solutions --json` extends the same object.
nlohmann::json ObjetTarif(const Affranchissement& affranchissement);

// Every amount or weight written as text under a key K is also given as a JSON number under
// K + SuffixeNombre, for programs: "prix": "3,47" beside "prix_num": 3.47.
inline constexpr const char* SuffixeNombre = "_num";

// The number a shown text stands for, to the cent, as the program itself reads it (comma or
// point, whatever the locale); null for a text with no digit ("", "Inconnu").
nlohmann::json NombreDuTexte(const std::string& texte);

// An amount the program holds as a number, to the cent.
nlohmann::json NombreMontant(double valeur);

} // namespace oblitrix::cli
