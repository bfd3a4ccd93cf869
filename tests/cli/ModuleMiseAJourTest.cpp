// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ChargementModuleMaj.h"
#include "support/DossierTemporaire.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace oblitrix {
namespace {

using cli::ChargerPlateformeMaj;
using cli::EmplacementsModuleMaj;

// The module is looked for from the program's own folder only: the private folder of the
// install, then beside the program; a program with no known place looks nowhere (never in the
// current folder).
TEST(ModuleMiseAJour, CherchePresDuProgrammeSeulement)
{
  const std::vector<std::filesystem::path> ou = EmplacementsModuleMaj("/opt/o/bin/oblitrix-cli");
  ASSERT_EQ(ou.size(), 2U);
  EXPECT_EQ(ou[0].filename(), "oblitrix-maj.so");
  EXPECT_EQ(ou[0].parent_path().filename(), "oblitrix");
  EXPECT_EQ(ou[0].string().rfind("/opt/o/", 0), 0U) << ou[0];
  EXPECT_EQ(ou[1], "/opt/o/bin/oblitrix-maj.so");
  EXPECT_TRUE(EmplacementsModuleMaj("oblitrix-cli").empty());
  EXPECT_TRUE(EmplacementsModuleMaj("").empty());
}

TEST(ModuleMiseAJour, AbsentOuIllisibleDitEnFrancais)
{
  test::DossierTemporaire dossier;
  std::ostringstream erreurs;
  EXPECT_EQ(ChargerPlateformeMaj({dossier / "oblitrix-maj.so"}, erreurs), nullptr);
  EXPECT_EQ(erreurs.str(), "La mise à jour est impossible : le module réseau d'Oblitrix "
                           "(oblitrix-maj.so) est introuvable ou inutilisable. Réinstallez le "
                           "programme.\n");

  // A file of that name that is not a shared object: the loader's reason is given.
  const std::filesystem::path faux = dossier.ecrire("oblitrix-maj.so", "pas un module");
  std::ostringstream erreurs2;
  EXPECT_EQ(ChargerPlateformeMaj({faux}, erreurs2), nullptr);
  EXPECT_NE(erreurs2.str().find("introuvable ou inutilisable ("), std::string::npos)
      << erreurs2.str();
  EXPECT_NE(erreurs2.str().find(faux.string()), std::string::npos) << erreurs2.str();
}

} // namespace
} // namespace oblitrix
