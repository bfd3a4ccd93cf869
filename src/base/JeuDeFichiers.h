// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Resultat.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Several files of one folder replaced together. The caller holds the folder's lock (and the
// lock of the folder of any file reached through a symbolic link): the journal and the
// temporaries below have fixed names, one set at a time.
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
// small journal file, rename each, remove the journal). A file that is a symbolic link stays
// one: the file it names is replaced, its temporary beside it, and the journal names it.
Statut EcrireJeuAtomiquement(const std::filesystem::path& dossier,
                             const std::vector<FichierDuJeu>& fichiers);

// At start of a window or a command: finishes (or undoes) a set write interrupted by a crash, and
// removes stale temporaries of ours left in the folder (an update's preparation folder too).
Statut ReprendreJeuInterrompu(const std::filesystem::path& dossier);

// Whether ReprendreJeuInterrompu has anything to do there: a set journal, a temporary of ours, a
// preparation folder. Reads the folder only, so a program that only reads asks first and takes
// the lock only then.
bool JeuAReprendre(const std::filesystem::path& dossier);

// What a reader of a set compares before and after reading it: each file's identity, size and
// times (a rename gives a file another identity), and whether a set is being renamed. The same
// generation before and after, no set being renamed: what was read is one whole set.
struct GenerationJeu
{
  bool enCours = false;
  std::vector<std::array<std::int64_t, 6>> fichiers;

  bool operator==(const GenerationJeu&) const = default;
};

GenerationJeu GenerationDuJeu(const std::filesystem::path& dossier,
                              const std::vector<std::string_view>& noms);

} // namespace oblitrix
