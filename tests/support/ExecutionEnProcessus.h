// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/ExecutionCli.h"

#include <string>
#include <vector>

namespace oblitrix::test {

// One run of the command line's library in this process, its two streams captured: as
// executerCli, --aujourdhui JourDesEssais added unless the arguments give a day.
ExecutionCli executerEnProcessus(const std::vector<std::string>& arguments);

} // namespace oblitrix::test
