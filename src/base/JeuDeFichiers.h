// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Resultat.h"

#include <filesystem>
#include <string>
#include <vector>

// Several files of one folder replaced together. The caller holds the folder's lock: the
// journal and the temporaries below have fixed names, one set at a time.
namespace oblitrix {

// One file of a set: its name in the folder and its new bytes (already encoded as on disk).
struct FichierDuJeu
{
  std::string nom;
  std::string octets;
};

// The journal that marks a set as decided while its files are renamed.
inline constexpr const char* NomJournalJeu = "oblitrix-jeu.journal";
// The start of the name of the private folder where an update prepares the files it fetches.
inline constexpr const char* PrefixePreparationMaj = ".oblitrix-maj-";
// The end of the name of a set's temporary file, beside the file it replaces.
inline constexpr const char* SuffixeTemporaireJeu = ".jeu-nouveau";

// Replaces the files of `fichiers` in `dossier` as one set: after a crash at any moment the folder
// holds all the old files or all the new ones (write every temporary, fsync, record the set in a
// small journal file, rename each, remove the journal).
Statut EcrireJeuAtomiquement(const std::filesystem::path& dossier,
                             const std::vector<FichierDuJeu>& fichiers);

// At start of a window or a command: finishes (or undoes) a set write interrupted by a crash, and
// removes stale temporaries of ours left in the folder (an update's preparation folder too).
Statut ReprendreJeuInterrompu(const std::filesystem::path& dossier);

} // namespace oblitrix
