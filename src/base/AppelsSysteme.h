// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Resultat.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <system_error>

// The POSIX calls the file writers share: one error text, a whole write, the new file's mode,
// the file a write replaces.
namespace oblitrix {

// The reason of a failed system call in French words of our own ("permission refusée", "plus
// de place sur le disque"): the C library's texts follow its locale, English under C.
std::string TexteErreurSysteme(int code);

// The same for an error code of the standard library (its own message for other categories).
std::string TexteErreurSysteme(const std::error_code& code);

// "action chemin : reason", titled as every file error of the program.
Erreur ErreurSysteme(const std::string& action, const std::filesystem::path& chemin, int code);

// Writes every byte, going on after a signal; false on an error, errno telling which.
bool ToutEcrire(int fd, std::string_view octets);

// The mode the file replacing `chemin` takes: the old file's, else what the umask allows.
mode_t ModeDuNouveauFichier(const std::filesystem::path& chemin);

// The file a write to `chemin` replaces: `chemin` itself, or, when it is a symbolic link, the
// file the link names (followed to its end, even when that file does not exist yet), so that
// the link stays a link. Resolved once, at the start of a write. A link another user owns is not
// followed (a refusal): in a folder open to several users it could lead a write anywhere.
Resultat<std::filesystem::path> FichierEcrit(const std::filesystem::path& chemin);

// Makes the renames and removals in a folder durable; a file system that cannot sync a folder
// is left as durable as it can be.
Statut SynchroniserDossier(const std::filesystem::path& dossier);

} // namespace oblitrix
