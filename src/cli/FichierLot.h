// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Resultat.h"
#include "solver/Lot.h"

#include <filesystem>
#include <string_view>

namespace oblitrix {
class Destinations;
class Tarifs;
} // namespace oblitrix

namespace oblitrix::cli {

// A batch file of `lot`: one line per item, `nombre;format;destination;envoi;poids[;recommande]`
// in the command line's own words ("20;lettre;France;verte;20", "1;colis;France;rapide;1 kg").
// A heading line ("nombre;…"), empty lines and lines starting with "#" are skipped. Each item is
// priced as the postage tab prices it; the first bad line refuses the file, with its number and
// why.
Resultat<Lot> LireFichierLot(std::string_view octets, const Tarifs& tarifs,
                             const Destinations& destinations);

} // namespace oblitrix::cli
