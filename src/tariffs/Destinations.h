// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/FichiersDonnees.h"
#include "base/Resultat.h"
#include "tariffs/TableauTarifs.h"

#include <filesystem>
#include <string>
#include <vector>

namespace oblitrix {

// One destination with its four zone codes, compared exactly.
struct Destination
{
  std::string Nom;
  std::string CodeColis;
  std::string CodeLettre;
  std::string CodeLivres;
  std::string CodeSuivie;

  // Outre-Mer when CodeColis is exactly "OM1" or "OM2"; abroad otherwise.
  bool estOutreMer() const { return CodeColis == "OM1" || CodeColis == "OM2"; }

  bool operator==(const Destination&) const = default;
};

// The destination table and the two families' drop-down lists, in file order.
class Destinations
{
public:
  Destinations(); // GrilleDestinations 5 x 5 with its headings, lists empty

  TableauTarifs GrilleDestinations;            // row 0: "", "Colis", "Lettre", "Livres", "Suivie"
  std::vector<Destination> ComboDomTom;        // Outre-Mer family
  std::vector<Destination> ComboInternational; // abroad

  // Reads dossier/"Destinations.txt", replacing the table and both lists. A missing file is
  // an error like a missing tariff file; lines of fewer than three fields are skipped, and
  // their count comes back as a warning (empty when none). A field holding a control character
  // is refused with the file, line and column, and nothing is replaced.
  Resultat<Avertissements> LireLesDestinations(const std::filesystem::path& dossier);

  // Builds both lists again from the table as it stands, as reading the file it saves to would:
  // a saved edit of the table counts at once, without reading the file again.
  void ListesDeLaGrille();

  // The destination at this index of a family's list; every code empty for -1 or out of range.
  static Destination Choisie(const std::vector<Destination>& liste, int index);
};

} // namespace oblitrix
