// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/DateCivile.h"
#include "base/JeuDeFichiers.h"
#include "base/Resultat.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// What the update knows of the tariff files in place: the fingerprints of the set it installed
// last, to tell the user's own edits from the maker's files, and the folder where a replaced
// set is kept.
namespace oblitrix {

// Beside the data: one line "SHA256 (nom) = empreinte" for each file of the set last installed,
// as `sha256sum --tag` writes them, so that `sha256sum -c tarifs-installes.sha256` run in the
// folder also tells which files were changed since.
inline constexpr std::string_view FichierTarifsInstalles = "tarifs-installes.sha256";

// The start of the name of the folder a replaced set is kept in: "tarifs-remplaces-2027-01-03".
inline constexpr std::string_view PrefixeTarifsRemplaces = "tarifs-remplaces-";

// The record of this set, lines ended by CR LF.
std::string EmpreintesDuJeu(const std::vector<FichierDuJeu>& jeu);

// The six data files in place against the record.
struct ExamenTarifsLocaux
{
  enum class Etat {
    Installes, // every file as the update installed it
    Modifies,  // changed since (edited in the window, by hand, prepared for next year…)
    Inconnus,  // no record: installed before the program kept one
  };
  Etat etat = Etat::Inconnus;
  std::vector<std::string> modifies; // for Modifies, the files changed
};
ExamenTarifsLocaux ExaminerTarifsLocaux(const std::filesystem::path& dossier);

// Whether two versions of a data file hold the same table: the same bytes but for the line ends
// after the last line (older updates added one).
bool MemeContenu(std::string_view a, std::string_view b);

// The folder a set replaced today is kept in: "tarifs-remplaces-AAAA-MM-JJ", or with "-2",
// "-3"… after it when that name is taken.
std::filesystem::path DossierTarifsRemplaces(const std::filesystem::path& dossier,
                                             DateCivile aujourdhui);

// Copies the six data files in place into that folder, created for them; on failure the folder
// is removed again and nothing else is changed.
Statut GarderTarifsRemplaces(const std::filesystem::path& dossier,
                             const std::filesystem::path& garde);

} // namespace oblitrix
