// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/StatutsSortie.h"

#include "support/DossierTemporaire.h"
#include "support/ExecutionEnProcessus.h"

#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace oblitrix {
namespace {

using test::executerEnProcessus;
using test::ExecutionCli;

// Gathers the statut field of every entry of cli::StatutsDocumentes into a set, so order and
// repeats do not matter when it is compared with what a manual lists.
std::set<int> statutsDuProgramme()
{
  std::set<int> statuts;
  for (const cli::StatutDocumente& s : cli::StatutsDocumentes) {
    statuts.insert(s.statut);
  }
  return statuts;
}

// The statuses a manual page lists: each ".TP" then ".B n" of its exit status section.
std::set<int> statutsDuManuel(const std::string& page, const std::string& section)
{
  // The whole page is read at once, then walked line by line.
  std::istringstream lignes(test::lireFichier(page));
  std::set<int> statuts;
  bool dedans = false;
  std::string ligne;
  std::string precedente;
  while (std::getline(lignes, ligne)) {
    // Every ".SH" line starts a new section. dedans stays true only while the heading is exactly
    // ".SH " plus the wanted name, so numbers under other sections are not gathered.
    if (ligne.rfind(".SH", 0) == 0) {
      dedans = ligne == ".SH " + section;
    } else if (dedans && precedente == ".TP" && ligne.rfind(".B ", 0) == 0) {
      // A number counts only on a ".B " line that directly follows ".TP". For example, ".TP" then
      // ".B 3" adds 3; std::stoi reads the digits after the three-character prefix.
      statuts.insert(std::stoi(ligne.substr(3)));
    }
    // precedente is updated on every line, ".SH" lines included, so a ".B " line just after a
    // heading never counts.
    precedente = ligne;
  }
  return statuts;
}

TEST(StatutsDeSortie, LesManuelsDonnentLaListeDuProgramme)
{
  const std::string manuels = std::string(OBLITRIX_SOURCE) + "/packaging/man/";
  // The French and English pages must each give exactly the program's set, neither more nor fewer
  // statuses.
  EXPECT_EQ(statutsDuManuel(manuels + "fr/oblitrix-cli.1", "ÉTAT DE SORTIE"), statutsDuProgramme());
  EXPECT_EQ(statutsDuManuel(manuels + "en/oblitrix-cli.1", "EXIT STATUS"), statutsDuProgramme());
}

// The user manual gives each status with the program's own words.
TEST(StatutsDeSortie, LeManuelDonneChaqueStatutEtSonSens)
{
  const std::string manuel = test::lireFichier(std::string(OBLITRIX_SOURCE) + "/docs/manuel.md");
  std::size_t lignes = 0;
  // Each table row of the Markdown manual is found as a newline followed by "| "; the search
  // restarts one character past the last match.
  for (std::size_t debut = manuel.find("\n| "); debut != std::string::npos;
       debut = manuel.find("\n| ", debut + 1)) {
    // The leading newline is skipped. On the last line, find returns npos and substr keeps the
    // rest of the text.
    const std::string ligne = manuel.substr(debut + 1, manuel.find('\n', debut + 1) - debut - 1);
    // A row counts when it reads "| ", one digit, then a space. Heading and separator rows do not
    // match.
    if (ligne.size() > 4 && ligne[2] >= '0' && ligne[2] <= '9' && ligne[3] == ' ') {
      ++lignes;
    }
  }
  // The count of such rows must equal the number of documented statuses, so the manual lists no
  // status the program lacks.
  EXPECT_EQ(lignes, cli::StatutsDocumentes.size());
  for (const cli::StatutDocumente& s : cli::StatutsDocumentes) {
    const std::string ligne =
        "\n| " + std::to_string(s.statut) + " | " + std::string(s.sens) + " |\n";
    EXPECT_NE(manuel.find(ligne), std::string::npos) << ligne;
  }
}

// The statuses the command line reaches without a server; those of the update's answers are
// reached in the update's own tests.
TEST(StatutsDeSortie, AtteintsParLesCommandes)
{
  test::DossierTemporaire incomplet;
  incomplet.copierTarifsDEssai();
  // With leco.txt removed, the copied tariffs are incomplete, which the second case expects to end
  // in SortieDonnees.
  std::filesystem::remove(incomplet / "leco.txt");
  const std::string essai = test::dossierTarifsDEssai().string();
  const struct
  {
    std::vector<std::string> arguments;
    int statut;
  } cas[] = {
      {{"--donnees", essai, "tarif"}, cli::SortieSucces},
      {{"--donnees", incomplet.chemin().string(), "tarif"}, cli::SortieDonnees},
      {{"--donnees", essai, "tarif", "--format", "carton"}, cli::SortieRefus},
  };
  for (const auto& c : cas) {
    const ExecutionCli r = executerEnProcessus(c.arguments);
    // On failure, the last argument and the captured error output identify the case.
    EXPECT_EQ(r.statut, c.statut) << c.arguments.back() << " : " << r.erreurs;
  }
  // A copy of the program away from its update module.
  test::DossierTemporaire ailleurs;
  const std::filesystem::path copie = ailleurs / "oblitrix-cli";
  // Copied alone into an empty folder, the program finds no update module beside it.
  std::filesystem::copy_file(test::programmeCli(), copie);
  // The expected status is that of a missing module, not of any answer from the given address.
  const ExecutionCli r = test::executerCli(
      {{"--donnees", essai, "mise-a-jour", "--adresse", "http://127.0.0.1:9/"}, {}, {}, true},
      copie);
  EXPECT_EQ(r.statut, cli::SortieInstallationIncomplete) << r.erreurs;
  EXPECT_NE(r.erreurs.find("La mise à jour est impossible : le module réseau d'Oblitrix "
                           "(oblitrix-maj.so) est introuvable ou inutilisable. Réinstallez le "
                           "programme.\n"),
            std::string::npos)
      << r.erreurs;
}

} // namespace
} // namespace oblitrix
