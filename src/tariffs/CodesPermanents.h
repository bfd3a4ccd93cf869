// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Resultat.h"
#include "tariffs/Tarifs.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace oblitrix {

// A permanent-validity stamp kind: a weight and a service code, and the label the user reads.
struct CodePermanent
{
  std::string_view code;
  std::string_view libelle;
};

inline constexpr int NombrePermanents = 9;

// The nine kinds, in their fixed order ("20EF" "20g economique" first).
const std::array<CodePermanent, NombrePermanents>& CodesPermanents();

// The code of the first kind with exactly this label; empty when none.
std::string CodeDuLibelle(std::string_view libelle);

// The label of the first kind for which "[" + code + "]" equals texte; empty when none.
std::string LibelleDuCode(std::string_view texte);

// The current euro value of a code, bracketed ("[20PF]") or plain ("20PF"). An unknown service
// adds "Code erreur <service>" to the warnings and gives 0; a code shorter than two
// characters gives 0 without warning.
double ValeurDuCode(std::string_view texte, const Tarifs& tarifs, Avertissements& avertissements);

// The price of a service ("PF", "E"…) for a weight in grams, from the tables as they stand.
double ValeurPermanente(std::string_view service, std::int32_t poids, const Tarifs& tarifs,
                        Avertissements& avertissements);

// The stock editor's choice list: one empty entry, then the nine labels in order.
std::vector<std::string> RemplirListePermanents();

} // namespace oblitrix
