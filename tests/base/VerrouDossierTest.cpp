// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/VerrouDossier.h"
#include "base/VerrousDossiers.h"

#include "support/DossierTemporaire.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace oblitrix {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using test::DossierTemporaire;

// Whether another process may take these folders' locks at once (0: yes, 1: refused).
int PrisAilleurs(const std::vector<fs::path>& dossiers)
{
  const pid_t enfant = ::fork();
  if (enfant == 0) {
    VerrousDossiers verrous;
    ::_exit(verrous.prendre(dossiers, TitulaireVerrou::LigneDeCommande, milliseconds(0)) ? 0 : 1);
  }
  int etat = 0;
  ::waitpid(enfant, &etat, 0);
  return WIFEXITED(etat) ? WEXITSTATUS(etat) : -1;
}

// No lock, no write: a lock file that cannot be opened or locked is a refusal that names it and
// says why, never a lock silently skipped.
TEST(VerrouDossier, FichierDeVerrouInutilisableRefuseAvecSaCause)
{
  const struct
  {
    const char* nom;
    std::function<void(const DossierTemporaire&)> preparer;
    const char* cause;
  } cas[] = {
      {"DossierALaPlace",
       [](const DossierTemporaire& d) { fs::create_directory(d / NomFichierVerrou); },
       "c'est un dossier"},
      {"LienSymbolique",
       [](const DossierTemporaire& d) {
         d.ecrire("ailleurs", "");
         fs::create_symlink("ailleurs", d / NomFichierVerrou);
       },
       "lien symbolique refusé"},
      {"DossierAbsent", [](const DossierTemporaire& d) { fs::remove_all(d.chemin()); },
       "fichier ou dossier introuvable"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    DossierTemporaire dossier;
    c.preparer(dossier);
    VerrouDossier verrou;
    const Statut pris =
        verrou.prendre(dossier.chemin(), TitulaireVerrou::LigneDeCommande, milliseconds(0));
    ASSERT_FALSE(pris);
    EXPECT_FALSE(verrou.tenu());
    EXPECT_EQ(pris.erreur().titre, TitreVerrouImpossible);
    EXPECT_NE(pris.erreur().message.find((dossier / NomFichierVerrou).string()), std::string::npos)
        << pris.erreur().message;
    EXPECT_NE(pris.erreur().message.find(c.cause), std::string::npos) << pris.erreur().message;
  }
}

// Two paths to one folder (one through a link) are one lock, taken once; another process finds
// every folder held.
TEST(VerrousDossiers, UnDossierParDeuxCheminsVerrouilleUneFois)
{
  DossierTemporaire racine;
  fs::create_directory(racine / "a");
  fs::create_directory(racine / "b");
  fs::create_directory_symlink("a", racine / "lien-vers-a");
  VerrousDossiers verrous;

  ASSERT_TRUE(verrous.prendre({racine / "b", racine / "lien-vers-a", racine / "a"},
                              TitulaireVerrou::LigneDeCommande, milliseconds(0)));

  EXPECT_TRUE(verrous.tient(racine / "a"));
  EXPECT_TRUE(verrous.tient(racine / "lien-vers-a"));
  EXPECT_TRUE(verrous.tient(racine / "b"));
  EXPECT_FALSE(verrous.tient(racine.chemin()));
  EXPECT_EQ(PrisAilleurs({racine / "a"}), 1);
  EXPECT_EQ(PrisAilleurs({racine / "b"}), 1);
  verrous.rendre();
  EXPECT_EQ(PrisAilleurs({racine / "a", racine / "b"}), 0);
}

// All or none: when one folder is refused, those already taken are given back.
TEST(VerrousDossiers, UnRefusRendCeuxDejaPris)
{
  DossierTemporaire racine;
  fs::create_directory(racine / "a");
  fs::create_directory(racine / "b");
  fs::create_directory(racine / "b" / NomFichierVerrou);
  VerrousDossiers verrous;

  const Statut pris = verrous.prendre({racine / "a", racine / "b"},
                                      TitulaireVerrou::LigneDeCommande, milliseconds(0));

  ASSERT_FALSE(pris);
  EXPECT_EQ(pris.erreur().titre, TitreVerrouImpossible);
  EXPECT_TRUE(verrous.vide());
  EXPECT_EQ(PrisAilleurs({racine / "a"}), 0);
}

} // namespace
} // namespace oblitrix
