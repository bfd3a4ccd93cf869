// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace oblitrix::cli {

// The whole of oblitrix-cli: parses the arguments (without the program's name), runs the command
// they name, writes on the two streams and returns the exit status.
int Lancer(const std::vector<std::string>& arguments, std::ostream& sortie, std::ostream& erreurs);

} // namespace oblitrix::cli
