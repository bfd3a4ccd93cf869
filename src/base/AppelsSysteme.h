// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Resultat.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <sys/types.h>

// The POSIX calls the file writers share: one error text, a whole write, the new file's mode.
namespace oblitrix {

// "action chemin : reason", titled as every file error of the program.
Erreur ErreurSysteme(const std::string& action, const std::filesystem::path& chemin, int code);

// Writes every byte, going on after a signal; false on an error, errno telling which.
bool ToutEcrire(int fd, std::string_view octets);

// The mode the file replacing `chemin` takes: the old file's, else what the umask allows.
mode_t ModeDuNouveauFichier(const std::filesystem::path& chemin);

} // namespace oblitrix
