// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The checks a reader applies to a cell of a data file before trusting it. Every reader uses
// them: the tariff files, the destinations, the stock, the files an update fetches. A refused
// cell is named by its file, line and column.
namespace oblitrix {

// Why a cell is refused, in French ("le prix « -1 » n'est pas un nombre positif ou nul"); none
// when it is accepted.
using RefusCellule = std::optional<std::string>;

// A plain decimal number as the data files write it: digits, then at most one "," or "."
// followed by digits. No sign, blank, exponent or letter: "nan", "inf", "-1", "1e308" are not.
bool EstNombreSimple(std::string_view texte);

// A control character (a byte below 0x20, or 0x7F) in the text; a tab only when it is not
// allowed.
bool ContientCaractereDeControle(std::string_view texte, bool tabulationPermise = false);

// What a number cell may hold.
struct RegleNombre
{
  std::string_view nom;   // "le prix", "la quantité"…: the subject of the reason
  double minimum = 0.0;   // the smallest value but 0
  double maximum = 0.0;   // the largest value
  bool zeroPermis = true; // 0 is accepted (a price of 0,00: the service is not offered)
  bool videPermis = true; // an empty cell is accepted (it reads as 0)
};

// The reason a number cell breaks its rule; none when it keeps it. Blanks around the number
// are not part of it.
RefusCellule RefusNombre(std::string_view texte, const RegleNombre& regle);

// The reason a text cell is refused: a control character, or more than `octetsMaximum` bytes.
RefusCellule RefusTexte(std::string_view texte, std::string_view nom, std::size_t octetsMaximum,
                        bool tabulationPermise = false);

// "Le fichier F, ligne L, colonne C : raison." Lines and columns count from 1; a column of 0
// (files of one cell a line) is not named.
std::string MessageCelluleRefusee(const std::filesystem::path& fichier, std::size_t ligne,
                                  std::size_t colonne, std::string_view raison);

// A whole number as the messages write it: 99 999, 1 000 000.
std::string TexteEntierFrancais(double valeur);

} // namespace oblitrix
