// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/PlateformeMaj.h"

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <vector>

namespace oblitrix::cli {

// The update's network module file.
inline constexpr const char* NomModuleMaj = "oblitrix-maj.so";

// Where the module is looked for, from the program's own real location: in the private folder of
// the installed program (fixed at build time, relative to the program's folder), then beside the
// program (the build tree). Never from the environment or the current folder.
std::vector<std::filesystem::path> EmplacementsModuleMaj(const std::filesystem::path& programme);

// Loads the module from the first place that has it and makes its platform; null with a French
// message on the error stream when no place has a usable one.
std::unique_ptr<PlateformeMaj> ChargerPlateformeMaj(const std::vector<std::filesystem::path>& ou,
                                                    std::ostream& erreurs);

// The program's own file, symbolic links resolved.
std::filesystem::path ProgrammeCourant();

} // namespace oblitrix::cli
