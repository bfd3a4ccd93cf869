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

// A permanent-validity stamp kind: a weight and a service code, the label stored in the stock
// file and shown in the grid, and the colour of the stamp, shown beside the label where it
// helps the user find it (empty when the label already says it, as "20g vert").
struct CodePermanent
{
  std::string_view code;
  std::string_view libelle;
  std::string_view couleur;
};

inline constexpr int NombrePermanents = 11;

// The kinds, in their fixed order: the nine of the first stock files ("20EF" "20g economique"
// first), whose codes and labels never change, then the kinds added since.
const std::array<CodePermanent, NombrePermanents>& CodesPermanents();

// A grey stamp's value when no Ecopli price is in the tariffs: La Poste no longer sells the
// Ecopli and publishes no value for it, so the lowest value given for it is taken.
inline constexpr double ValeurTimbreGris = 1.05;

// The code of the first kind with exactly this label; empty when none.
std::string CodeDuLibelle(std::string_view libelle);

// The label of the first kind for which "[" + code + "]" equals texte; empty when none.
std::string LibelleDuCode(std::string_view texte);

// The label of the kind a person means by this text: the label itself, or written with other
// accents, another case, other spaces, or followed by the stamp's colour ("20g Économique",
// "20g prioritaire (rouge)"). Empty when the text names no kind.
std::string LibelleReconnu(std::string_view texte);

// The label as the choice list and the printed stock report show it: with the stamp's colour
// ("20g prioritaire (rouge)"). Any other text comes back unchanged.
std::string LibelleAffiche(std::string_view libelle);

// The current euro value of a code, bracketed ("[20PF]") or plain ("20PF"): what La Poste
// accepts the stamp for today. The weight takes the bracket that holds it (the first row whose
// limit is at least the weight; the heaviest row when none does). An unknown service adds
// "Code erreur <service>" to the warnings and gives 0; a code shorter than two characters
// gives 0 without warning.
double ValeurDuCode(std::string_view texte, const Tarifs& tarifs, Avertissements& avertissements);

// The value of a service ("PF", "E"…) for a weight in grams, from the tables as they stand.
double ValeurPermanente(std::string_view service, std::int32_t poids, const Tarifs& tarifs,
                        Avertissements& avertissements);

// What a stamp of this label is worth and why, in one French sentence: "Timbre rouge sans
// valeur : La Poste l'accepte comme une Lettre verte de 20 g, soit 1,52 €". Empty for a text
// that is no kind's label.
std::string ExplicationDuLibelle(std::string_view libelle, const Tarifs& tarifs);

// The stock editor's choice list: one empty entry, then the labels in order.
std::vector<std::string> RemplirListePermanents();

} // namespace oblitrix
