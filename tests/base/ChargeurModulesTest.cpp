// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/ChargeurModules.h"

#include "support/DossierTemporaire.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace oblitrix {
namespace {

namespace fs = std::filesystem;

using Fabrique = int (*)();
constexpr DescriptionModule Essai{"oblitrix-module-essai.so", "le module d'essai d'Oblitrix",
                                  "oblitrix_essai_fabrique"};

// A module is looked for from the program's own folder only: the private folder of the install,
// then beside the program; a program with no known place looks nowhere (never in the current
// folder), and an installed program never in a build tree.
TEST(ChargeurModules, CherchePresDuProgrammeSeulement)
{
  const std::vector<fs::path> ou =
      ChargeurModules::Emplacements("oblitrix-maj.so", "/opt/o/bin/oblitrix-cli");
  ASSERT_EQ(ou.size(), 2U);
  EXPECT_EQ(ou[0].filename(), "oblitrix-maj.so");
  EXPECT_EQ(ou[0].parent_path().filename(), "oblitrix");
  EXPECT_EQ(ou[0].string().rfind("/opt/o/", 0), 0U) << ou[0];
  EXPECT_EQ(ou[0].lexically_normal(), ou[0]);
  EXPECT_EQ(ou[1], "/opt/o/bin/oblitrix-maj.so");
  EXPECT_TRUE(ChargeurModules::Emplacements("oblitrix-maj.so", "oblitrix-cli").empty());
  EXPECT_TRUE(ChargeurModules::Emplacements("oblitrix-maj.so", "").empty());
}

// The programs of the build tree (this test program among them) also look in the build's folder
// of modules, last.
TEST(ChargeurModules, UnProgrammeDeLaConstructionTrouveSesModules)
{
  const fs::path programme = ChargeurModules::ProgrammeCourant();
  ASSERT_TRUE(programme.is_absolute());
  const std::vector<fs::path> ou = ChargeurModules::Emplacements("oblitrix-son.so", programme);
  ASSERT_EQ(ou.size(), 3U);
  EXPECT_EQ(ou[1], programme.parent_path() / "oblitrix-son.so");
  EXPECT_EQ(ou[2], fs::path(OBLITRIX_MODULES_CONSTRUCTION) / "oblitrix-son.so");
}

TEST(ChargeurModules, ChargeLaFabriqueDuPremierModuleUtilisable)
{
  test::DossierTemporaire dossier;
  const fs::path illisible = dossier.ecrire("oblitrix-module-essai.so", "pas un module");
  const Resultat<Fabrique> fabrique = ChargeurModules::ChargerFabrique<Fabrique>(
      Essai, {dossier / "absent.so", illisible, OBLITRIX_MODULE_ESSAI});
  ASSERT_TRUE(fabrique.ok()) << fabrique.erreur().message;
  EXPECT_EQ((*fabrique)(), 42);
}

TEST(ChargeurModules, AbsentIllisibleOuAutreDitPourquoiEnFrancais)
{
  test::DossierTemporaire dossier;
  const std::string debut =
      "le module d'essai d'Oblitrix (oblitrix-module-essai.so) est introuvable ou inutilisable";
  const std::string fin = ". Réinstallez le programme.";

  const Resultat<Fabrique> absent =
      ChargeurModules::ChargerFabrique<Fabrique>(Essai, {dossier / "oblitrix-module-essai.so"});
  ASSERT_FALSE(absent.ok());
  EXPECT_EQ(absent.erreur().message, debut + fin);

  // A file of that name that is not a shared object: the system loader's reason is given.
  const fs::path faux = dossier.ecrire("oblitrix-module-essai.so", "pas un module");
  const Resultat<Fabrique> illisible = ChargeurModules::ChargerFabrique<Fabrique>(Essai, {faux});
  ASSERT_FALSE(illisible.ok());
  const std::string& message = illisible.erreur().message;
  EXPECT_EQ(message.rfind(debut + " (", 0), 0U) << message;
  EXPECT_NE(message.find(faux.string()), std::string::npos) << message;
  EXPECT_EQ(message.substr(message.size() - fin.size()), fin) << message;

  // A real module that is not this one: it lacks the factory.
  constexpr DescriptionModule Autre{"oblitrix-autre.so", "le module réseau d'Oblitrix",
                                    "oblitrix_creer_plateforme_maj"};
  const Resultat<Fabrique> autre =
      ChargeurModules::ChargerFabrique<Fabrique>(Autre, {OBLITRIX_MODULE_ESSAI});
  ASSERT_FALSE(autre.ok());
  EXPECT_EQ(autre.erreur().message,
            "le module réseau d'Oblitrix (oblitrix-autre.so) est introuvable ou inutilisable (" +
                std::string(OBLITRIX_MODULE_ESSAI) + " n'est pas le module réseau d'Oblitrix)" +
                fin);
}

} // namespace
} // namespace oblitrix
