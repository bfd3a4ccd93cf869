// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/AppelsSysteme.h"

#include "base/FichierTexte.h"
#include "support/DossierTemporaire.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace oblitrix {
namespace {

namespace fs = std::filesystem;
using test::DossierTemporaire;
using test::lireFichier;

// The reasons a user meets are told in French, whatever the C library's locale.
TEST(TexteErreurSysteme, LesCausesCourantesEnFrancais)
{
  const struct
  {
    int code;
    const char* texte;
  } cas[] = {
      {EACCES, "permission refusée"},
      {EPERM, "opération non permise"},
      {EROFS, "système de fichiers en lecture seule"},
      {ENOSPC, "plus de place sur le disque"},
      {EDQUOT, "quota de disque dépassé"},
      {EFBIG, "fichier trop volumineux"},
      {ENOENT, "fichier ou dossier introuvable"},
      {ENOTDIR, "un élément du chemin n'est pas un dossier"},
      {EISDIR, "c'est un dossier"},
      {EIO, "erreur d'entrée-sortie du disque"},
      {ENOLCK, "aucun verrou disponible"},
      {4095, "erreur système n° 4095"},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(TexteErreurSysteme(c.code), c.texte);
    EXPECT_EQ(TexteErreurSysteme(std::error_code(c.code, std::generic_category())), c.texte);
  }
  EXPECT_EQ(ErreurSysteme("Impossible d'écrire", "/d/f.txt", ENOSPC).message,
            "Impossible d'écrire /d/f.txt : plus de place sur le disque");
}

TEST(FichierEcrit, SuitLesLiensJusquAuFichierNomme)
{
  DossierTemporaire dossier;
  fs::create_directory(dossier / "partage");
  const fs::path cible = dossier.ecrire("partage/timbres.txt", "1.00\r\n");
  fs::create_symlink("partage/timbres.txt", dossier / "relatif");
  fs::create_symlink(dossier / "relatif", dossier / "chaine");
  fs::create_symlink("partage/absent.txt", dossier / "pendant");
  fs::create_symlink("boucle2", dossier / "boucle1");
  fs::create_symlink("boucle1", dossier / "boucle2");

  EXPECT_EQ(*FichierEcrit(cible), cible);
  EXPECT_EQ(*FichierEcrit(dossier / "relatif"), cible);
  EXPECT_EQ(*FichierEcrit(dossier / "chaine"), cible);
  // A link to a file not made yet: the write makes it where the link says.
  EXPECT_EQ(*FichierEcrit(dossier / "pendant"), dossier / "partage/absent.txt");
  const Resultat<fs::path> boucle = FichierEcrit(dossier / "boucle1");
  ASSERT_FALSE(boucle);
  EXPECT_NE(boucle.erreur().message.find("trop de liens symboliques"), std::string::npos);
}

// A data file shared through a link stays shared: the file the link names is replaced, the link
// stays a link, and no temporary is left on either side.
TEST(EcrireOctetsAtomiquement, UnLienResteUnLienEtSaCibleEstRemplacee)
{
  DossierTemporaire dossier;
  fs::create_directory(dossier / "partage");
  fs::create_directory(dossier / "donnees");
  dossier.ecrire("partage/timbres.txt", "ancien\r\n");
  fs::create_symlink("../partage/timbres.txt", dossier / "donnees/timbres.txt");

  ASSERT_TRUE(
      EcrireOctetsAtomiquement(dossier / "donnees/timbres.txt", "nouveau\r\n", Lien::Suivi));

  EXPECT_TRUE(fs::is_symlink(dossier / "donnees/timbres.txt"));
  EXPECT_EQ(fs::read_symlink(dossier / "donnees/timbres.txt"), "../partage/timbres.txt");
  EXPECT_EQ(lireFichier(dossier / "partage/timbres.txt"), "nouveau\r\n");
  for (const char* sous : {"partage", "donnees"}) {
    EXPECT_EQ(std::distance(fs::directory_iterator(dossier / sous), fs::directory_iterator()), 1)
        << sous;
  }
}

TEST(EstTemporaireDe, SeulsNosTemporairesPortentLaMarque)
{
  EXPECT_TRUE(EstTemporaireDe("timbres.txt.oblitrix-aB3xY9", "timbres.txt"));
  for (const char* nom :
       {"timbres.txt.backup", "timbres.txt.aB3xY9", "timbres.txt.oblitrix-aB3xY",
        "timbres.txt.oblitrix-aB3x-9", "timbres.txt", "lrapide.txt.oblitrix-aB3xY9"}) {
    EXPECT_FALSE(EstTemporaireDe(nom, "timbres.txt")) << nom;
  }
}

} // namespace
} // namespace oblitrix
