// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/DossierTemporaire.h"
#include "support/ExecutionEnProcessus.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace oblitrix {
namespace {

namespace fs = std::filesystem;
using test::DossierTemporaire;
using test::executerEnProcessus;
using test::ExecutionCli;

const std::vector<std::string> NomsTarifs = {"lrapide.txt", "leco.txt", "lverte.txt", "crapide.txt",
                                             "ceco.txt"};
// The whole text is searched for on standard error rather than compared, so the check holds
// whatever else the run writes there.
constexpr const char* Avertissement = "Ces tarifs datent de 2026 : vérifiez les prix en vigueur";

// A data folder of small tariff files: a 20 g letter costs `prix` everywhere.
void ecrireJeu(const DossierTemporaire& dossier, const std::string& sousDossier,
               const std::string& date, const std::string& prix)
{
  // Each file gets the title line first, then a header row and a single 20 g row, with CRLF
  // endings. The title is the only line the tests change, so whether a warning appears depends on
  // that line and the date passed with --aujourdhui.
  for (const std::string& nom : NomsTarifs) {
    dossier.ecrire(sousDossier + nom, date + "\r\nPoids\tFrance\r\n20\t" + prix + "\r\n");
  }
}

// Each test gets its own temporary data folder. SetUp fills it before the test body runs, so a
// test can overwrite files or add a subfolder and still keep the destination file.
class ChangementDAnnee : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // An empty subfolder prefix writes the files at the root of the data folder, where the tariffs
    // in service are read.
    ecrireJeu(dossier, "", "Tarifs La Poste au 1er janvier 2026", "1,52");
    dossier.ecrire("Destinations.txt", "Allemagne\tA\tA\t\tLSA\r\n");
  }

  // The data folder and the day are put first. Every run therefore prices from this fixture's
  // files on a chosen date, not the real one. The list is taken by value, so the caller's
  // arguments are left as they were.
  ExecutionCli executer(const std::string& aujourdhui, std::vector<std::string> arguments) const
  {
    arguments.insert(arguments.begin(),
                     {"--donnees", dossier.chemin().string(), "--aujourdhui", aujourdhui});
    return executerEnProcessus(arguments);
  }

  DossierTemporaire dossier;
};

TEST_F(ChangementDAnnee, AvertissementDesLePremierJanvierSuivant)
{
  // Each day is paired with whether the warning is expected. It is absent on 31 December 2026 and
  // present on 1 January 2027, a set dated 2026.
  for (const auto& [jour, ancien] :
       std::vector<std::pair<std::string, bool>>{{"2026-12-31", false}, {"2027-01-01", true}}) {
    SCOPED_TRACE(jour);
    const ExecutionCli texte = executer(jour, {"tarif"});
    EXPECT_EQ(texte.statut, 0);
    EXPECT_EQ(texte.sortie, "Prix : 1,52\nPoids maximum possible : 20 grammes\n");
    EXPECT_EQ(texte.erreurs.find(Avertissement) != std::string::npos, ancien) << texte.erreurs;

    // In JSON mode the warning still goes to standard error, so standard output stays one parsable
    // object. Old tariffs are marked by the "tarifs_anciens" key being true.
    for (const char* commande : {"tarif", "solutions", "stock"}) {
      SCOPED_TRACE(commande);
      const ExecutionCli json = executer(jour, {commande, "--json"});
      EXPECT_EQ(json.statut, 0) << json.erreurs;
      const nlohmann::json objet = nlohmann::json::parse(json.sortie);
      if (ancien) {
        EXPECT_EQ(objet.at("tarifs_anciens"), true);
        EXPECT_NE(json.erreurs.find(Avertissement), std::string::npos) << json.erreurs;
      } else {
        // With current tariffs the key is left out entirely, not set to false, and standard error
        // is empty.
        EXPECT_FALSE(objet.contains("tarifs_anciens"));
        EXPECT_EQ(json.erreurs, "");
      }
    }
  }
}

TEST_F(ChangementDAnnee, DateIllisibleSansAvertissement)
{
  // This overwrites the root set with a title that holds no date. Even in 2040 there is no year to
  // compare against, so no warning is given.
  ecrireJeu(dossier, "", "Tarifs maison", "1,52");
  const ExecutionCli e = executer("2040-01-01", {"tarif", "--json"});
  EXPECT_EQ(e.erreurs, "");
  EXPECT_FALSE(nlohmann::json::parse(e.sortie).contains("tarifs_anciens"));
}

TEST_F(ChangementDAnnee, TarifsPreparesPrisASaDateEtPasAvant)
{
  fs::create_directory(dossier / "a-venir");
  // The "a-venir" subfolder holds a set dated 1 January 2027 at 1,70. It shows which price a run
  // uses on either side of that date.
  ecrireJeu(dossier, "a-venir/", "Tarifs La Poste au 1er janvier 2027", "1,70");

  const ExecutionCli veille = executer("2026-12-31", {"tarif"});
  EXPECT_EQ(veille.sortie, "Prix : 1,52\nPoids maximum possible : 20 grammes\n");
  EXPECT_EQ(veille.erreurs, "");
  // The day before, the prepared set is neither used nor moved.
  EXPECT_TRUE(fs::exists(dossier / "a-venir" / "lrapide.txt"));

  const ExecutionCli jour = executer("2027-01-01", {"tarif"});
  EXPECT_EQ(jour.statut, 0);
  EXPECT_EQ(jour.sortie, "Prix : 1,70\nPoids maximum possible : 20 grammes\n");
  EXPECT_NE(jour.erreurs.find("Les tarifs préparés « Tarifs La Poste au 1er janvier 2027 » sont "
                              "en service depuis le 1er janvier 2027"),
            std::string::npos)
      << jour.erreurs;
  EXPECT_EQ(jour.erreurs.find(Avertissement), std::string::npos) << jour.erreurs;
  // On its date the prepared set replaces the old one within the same run. It announces itself
  // once, does not trigger the old-tariffs warning, and the subfolder is gone afterwards.
  EXPECT_FALSE(fs::exists(dossier / "a-venir"));

  // Said once: the next run has nothing more to say.
  EXPECT_EQ(executer("2027-01-02", {"tarif"}).erreurs, "");
}

TEST_F(ChangementDAnnee, TarifsPreparesIllisiblesLaissesAvecUnMessage)
{
  fs::create_directory(dossier / "a-venir");
  ecrireJeu(dossier, "a-venir/", "Tarifs La Poste au 1er janvier 2027", "1,70");
  // One file of the prepared set is replaced by text that is not a tariff. The run must then keep
  // pricing at 1,52, still warn that those prices are old, and leave the unreadable set where it
  // is.
  dossier.ecrire("a-venir/leco.txt", "<html>Erreur</html>\r\n");

  const ExecutionCli e = executer("2027-01-01", {"tarif"});
  EXPECT_EQ(e.statut, 0);
  EXPECT_EQ(e.sortie, "Prix : 1,52\nPoids maximum possible : 20 grammes\n");
  EXPECT_NE(e.erreurs.find("ne sont pas pris"), std::string::npos) << e.erreurs;
  EXPECT_NE(e.erreurs.find(Avertissement), std::string::npos) << e.erreurs;
  EXPECT_TRUE(fs::exists(dossier / "a-venir" / "leco.txt"));
}

// The shipped tariffs are dated 2026 and La Poste's 2027 grid is not published in full: from
// 1 January 2027 the program says so, and still prices with them.
TEST(TarifsLivres, AvertissementLePremierJanvier2027)
{
  DossierTemporaire dossier;
  // The data shipped with the program is used here instead of written files, so this checks the
  // real Lettre verte price at 20 g.
  dossier.copierDonneesLivrees();
  for (const auto& [jour, ancien] :
       std::vector<std::pair<std::string, bool>>{{"2026-12-31", false}, {"2027-01-01", true}}) {
    SCOPED_TRACE(jour);
    const ExecutionCli e = executerEnProcessus({"--donnees", dossier.chemin().string(),
                                                "--aujourdhui", jour, "tarif", "--envoi", "verte"});
    EXPECT_EQ(e.statut, 0) << e.erreurs;
    EXPECT_EQ(e.sortie, "Prix : 1,52\nPoids maximum possible : 20 grammes\n");
    EXPECT_EQ(e.erreurs.find(Avertissement) != std::string::npos, ancien) << e.erreurs;
  }
}

TEST(DateDuJour, DateInvalideRefusee)
{
  // 30 February does not exist. The date is refused as a usage error, status 2, with a message
  // naming the option.
  const ExecutionCli e = executerEnProcessus({"--aujourdhui", "2027-02-30", "tarif"});
  EXPECT_EQ(e.statut, 2);
  EXPECT_NE(e.erreurs.find("--aujourdhui"), std::string::npos) << e.erreurs;
}

} // namespace
} // namespace oblitrix
