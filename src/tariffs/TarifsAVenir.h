// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/DateCivile.h"

#include <filesystem>
#include <optional>
#include <string>

namespace oblitrix {

// The folder, inside the data folder, where next year's tariffs wait for their date.
inline constexpr const char* DossierTarifsAVenir = "a-venir";

// What became of the prepared tariffs at this start.
struct EtatTarifsAVenir
{
  enum class Issue {
    Aucun,        // nothing prepared
    EnAttente,    // a set that reads well waits for its date
    MisEnService, // its date has come: it replaced the set in service
    Laisse,       // it does not read well, or could not be put in service: left as it was
  };

  Issue issue = Issue::Aucun;
  std::string ligneDate;          // the prepared files' date line, when read
  std::optional<DateCivile> date; // the day it takes effect, when read
  std::string message;            // what to tell the user (MisEnService, Laisse)
};

// Looks at dossier/a-venir: the five tariff files, each with the same date line ("Tarifs La Poste
// au 1er janvier 2027"), and optionally "Destinations.txt". From that date on (today on or after
// it), and when that date is later than the date of the tariffs in service, the prepared files
// replace those of the data folder as one set and leave a-venir. A set that is incomplete, does
// not read as tariff files, carries no readable date or is not newer than the set in service is
// left where it is, and the message says why. Run at start, before the data files are read.
EtatTarifsAVenir PrendreTarifsAVenir(const std::filesystem::path& dossier, DateCivile aujourdhui);

} // namespace oblitrix
