// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/FichiersDonnees.h"
#include "base/Resultat.h"

#include <string>
#include <string_view>

// What a fetched data file must be before it may replace the local one: a whole table of its
// kind, read as the local files are read.
namespace oblitrix {

// The six data files an update fetches, in the order they are fetched.
inline constexpr std::string_view FichiersDonneesMaj[] = {
    FichierLettresEconomiques, FichierColisEconomiques, FichierLettresRapides,
    FichierColisRapides,       FichierDestinations,     FichierLettresVertes};

// What the local set asks of a new file.
struct AttenduDonnees
{
  // The tariff date the description announces: every tariff file's line 1.
  std::string date;
  // The number of cells of each row of the file it replaces; 0 when that file is unreadable.
  int colonnes = 0;
};

// The column count of a local tariff file: the cells of its heading row; 0 when unreadable.
int ColonnesDuFichier(const std::string& octets);

// A tariff file: the date line, a heading row, then rows of at most the expected number of
// cells, each a weight greater than the row before's and cells the readers accept
// (CellulesTarifs.h): a price left empty, like 0,00, is a service not offered.
// "Destinations.txt": lines of three to five fields, a name and the zone codes the computation
// knows. No control character but TAB, CR and LF. The error says, in French, what is wrong.
Statut ControlerDonnees(std::string_view nomFichier, std::string_view corps,
                        const AttenduDonnees& attendu);

} // namespace oblitrix
