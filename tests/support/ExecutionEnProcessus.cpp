// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ExecutionEnProcessus.h"

#include "cli/Programme.h"

#include <algorithm>
#include <sstream>

namespace oblitrix::test {

ExecutionCli executerEnProcessus(const std::vector<std::string>& arguments)
{
  std::vector<std::string> complets;
  // Unlike executerCli, the day is always added; there is no switch to turn it off.
  if (std::find(arguments.begin(), arguments.end(), "--aujourdhui") == arguments.end()) {
    complets = {"--aujourdhui", JourDesEssais};
  }
  complets.insert(complets.end(), arguments.begin(), arguments.end());
  std::ostringstream sortie;
  std::ostringstream erreurs;
  ExecutionCli execution;
  // The library's entry point runs with string streams. plantage stays false, since a crash here
  // would end this test program itself.
  execution.statut = cli::Lancer(complets, sortie, erreurs);
  execution.sortie = sortie.str();
  execution.erreurs = erreurs.str();
  return execution;
}

} // namespace oblitrix::test
