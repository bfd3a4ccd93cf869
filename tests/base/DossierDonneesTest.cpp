// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/DossierDonnees.h"

#include "support/DossierTemporaire.h"

#include <fstream>
#include <gtest/gtest.h>

namespace oblitrix {
namespace {

namespace fs = std::filesystem;
using test::DossierTemporaire;
using test::lireFichier;

void remplir(const fs::path& dossier, const std::string& contenu)
{
  fs::create_directories(dossier);
  for (std::string_view nom : FichiersDonnees) {
    std::ofstream(dossier / nom, std::ios::binary) << contenu;
  }
}

TEST(DossierDonnees, OptionDonneesPasseAvantTout)
{
  DossierTemporaire racine;
  remplir(racine / "exe", "x");
  EmplacementsDonnees e;
  e.option = racine / "ailleurs";
  e.dossierExecutable = racine / "exe";
  e.home = racine.chemin().string();
  const Resultat<fs::path> r = ResoudreDossierDonnees(e);
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, racine / "ailleurs");
}

TEST(DossierDonnees, InstallationPortableQuandLesSixFichiersSontPresents)
{
  DossierTemporaire racine;
  remplir(racine / "exe", "x");
  EmplacementsDonnees e;
  e.dossierExecutable = racine / "exe";
  e.home = racine.chemin().string();
  ASSERT_TRUE(ResoudreDossierDonnees(e));
  EXPECT_EQ(*ResoudreDossierDonnees(e), racine / "exe");

  fs::remove(racine / "exe" / "Destinations.txt"); // five of six: not a portable install
  const Resultat<fs::path> r = ResoudreDossierDonnees(e);
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, racine / ".local" / "share" / "oblitrix");
}

TEST(DossierDonnees, XdgCreeEtRempliSansRemplacerCeQuiExiste)
{
  DossierTemporaire racine;
  remplir(racine / "modele", "livré");
  fs::create_directories(racine / "xdg" / "oblitrix");
  std::ofstream(racine / "xdg" / "oblitrix" / "lrapide.txt", std::ios::binary) << "sauvé";
  EmplacementsDonnees e;
  e.dossierExecutable = racine / "exe";
  e.modeles = {racine / "absent", racine / "modele"};
  e.xdgDataHome = (racine / "xdg").string();
  e.home = (racine / "maison").string();
  const Resultat<fs::path> r = ResoudreDossierDonnees(e);
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, racine / "xdg" / "oblitrix");
  EXPECT_EQ(lireFichier(*r / "lrapide.txt"), "sauvé");
  EXPECT_EQ(lireFichier(*r / "ceco.txt"), "livré");
  EXPECT_EQ(lireFichier(*r / "Destinations.txt"), "livré");
}

TEST(DossierDonnees, XdgRelatifIgnore)
{
  DossierTemporaire racine;
  EmplacementsDonnees e;
  e.xdgDataHome = "relatif";
  e.home = racine.chemin().string();
  const Resultat<fs::path> r = ResoudreDossierDonnees(e);
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, racine / ".local" / "share" / "oblitrix");
  EXPECT_TRUE(fs::is_directory(*r));
}

TEST(DossierDonnees, SansHomeNiXdgUneErreurLeDit)
{
  EmplacementsDonnees e;
  const Resultat<fs::path> r = ResoudreDossierDonnees(e);
  ASSERT_FALSE(r);
  EXPECT_NE(r.erreur().message.find("--donnees"), std::string::npos);
}

TEST(DossierDonnees, DossierImpossibleACreerEstUneErreur)
{
  DossierTemporaire racine;
  std::ofstream(racine / "fichier") << "pas un dossier";
  EmplacementsDonnees e;
  e.xdgDataHome = (racine / "fichier").string();
  const Resultat<fs::path> r = ResoudreDossierDonnees(e);
  ASSERT_FALSE(r);
  EXPECT_NE(r.erreur().message.find("Impossible de créer"), std::string::npos);
}

} // namespace
} // namespace oblitrix
