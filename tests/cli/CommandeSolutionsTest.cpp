// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/DossierTemporaire.h"
#include "support/ExecutionEnProcessus.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using oblitrix::test::DossierTemporaire;
using oblitrix::test::lireFichier;

// The fields mirror ExecutionCli's status, standard output and standard error. The code stays -1
// until a run fills it.
struct Execution
{
  int code = -1;
  std::string sortie;
  std::string erreurs;
};

// A data folder of its own: a rapide letter to France costs 1,40 up to 20 g, 1,45 up to
// 50 g, 2,60 up to 250 g and nothing up to 500 g; a Lettre verte (and so a red stamp) 1,40 up
// to 20 g.
class CommandeSolutionsTest : public ::testing::Test
{
protected:
  CommandeSolutionsTest()
  {
    const std::string date = "Tarifs d'essai\r\n";
    // The rapide letter file carries zone columns so that the destinations refusal cases can be
    // reached. The other three files only need to exist, each with one 1,00 row.
    dossier.ecrire("lrapide.txt", date + "Poids\tFrance\tZone A\tZone B\tOM1\tOM2\tSuivie\r\n"
                                         "20\t1,40\t2\t2\t2\t2\t2\r\n"
                                         "50\t1,45\t3\t3\t3\t3\t3\r\n"
                                         "250\t2,60\t4\t4\t4\t4\t4\r\n"
                                         "500\t0,00\t5\t5\t5\t5\t5\r\n");
    for (const char* nom : {"leco.txt", "crapide.txt", "ceco.txt"}) {
      dossier.ecrire(nom, date + "Poids\tFrance\r\n20\t1,00\r\n");
    }
    dossier.ecrire("lverte.txt", date + "Poids\tFrance\r\n20\t1,40\r\n");
    // One overseas and one foreign destination, enough for the destination checks in Refus.
    dossier.ecrire("Destinations.txt", "Guadeloupe\tOM1\tOM1\tOM1\tOM1\r\n"
                                       "Allemagne\tA\tA\tA\tA\r\n");
  }

  // Writes the stock file; tests call it before running a command that reads the stock.
  void stock(const std::string& octets) { dossier.ecrire("timbres.txt", octets); }

  // Runs the command line on this folder; arguments separated by single blanks.
  Execution executer(const std::string& arguments)
  {
    std::vector<std::string> liste{"--donnees", dossier.chemin().string()};
    std::size_t debut = 0;
    while (debut < arguments.size()) {
      // find returns npos after the last blank, and min clamps it to the length so the last
      // argument is taken whole. Two blanks in a row would yield an empty argument.
      const std::size_t fin = std::min(arguments.find(' ', debut), arguments.size());
      liste.push_back(arguments.substr(debut, fin - debut));
      debut = fin + 1;
    }
    // The command runs in another process, and its results are copied into this file's own struct.
    const oblitrix::test::ExecutionCli e = oblitrix::test::executerEnProcessus(liste);
    return {e.statut, e.sortie, e.erreurs};
  }

  DossierTemporaire dossier;
};

TEST_F(CommandeSolutionsTest, SolutionsEnTexte)
{
  // Stock: 1,00 × 2, 0,50 × 3 and 0,20 × 5.
  stock("1.00\r\n\r\n2\r\n\r\n0.50\r\n\r\n3\r\n\r\n0.20\r\n\r\n5\r\n\r\n");
  const Execution e = executer("solutions --poids 50");
  EXPECT_EQ(e.code, 0) << e.erreurs;
  // At 50 g the price is 1,45. Both solutions reach 1,60, with 4 and 5 stamps. The detail is the
  // first one, 1,00 + 3 × 0,20, and the loss is 1,45 − 1,60 = −0,15.
  EXPECT_EQ(e.sortie, "Prix : 1,45\n"
                      "Solutions d'affranchissement :\n"
                      "Valeur\tNombre\tCatégories\n"
                      "1,60\t4\t2\n"
                      "1,60\t5\t2\n"
                      "Détail de la solution :\n"
                      "€\tF\tQtté\tV.P.\n"
                      "1,00\t\t1\t\n"
                      "0,20\t\t3\t\n"
                      "Total de cette solution : 1,60\n"
                      "Perte sur cette solution : -0,15\n");
  EXPECT_EQ(e.erreurs, "");
}

TEST_F(CommandeSolutionsTest, SolutionsEnJson)
{
  // Row 1 is the bracketed stamp × 2 with its label. Row 2 has no euros, 1 in francs, and a
  // quantity of 10, so 10 F ≈ 1,52 €.
  stock("[20PF]\r\n\r\n2\r\n20g prioritaire\r\n\r\n1\r\n10\r\n\r\n");
  const Execution e = executer("solutions --json");
  ASSERT_EQ(e.code, 0) << e.erreurs;
  const nlohmann::json j = nlohmann::json::parse(e.sortie);
  EXPECT_EQ(j["prix"], "1,40");
  EXPECT_EQ(j["montant"], 1.40);
  EXPECT_EQ(j["tableau"], "GrilleLettreR");
  EXPECT_EQ(j["prix_num"], 1.40);
  // Each solution's stamps as objects: value and currency, count, stock row, permanent label.
  EXPECT_EQ(j["solutions"], nlohmann::json::parse(R"([
    {"valeur": "1,40", "valeur_num": 1.4, "nombre": 1, "categories": 1, "composition": " 1.4 0 1",
     "timbres": [{"valeur": 1.4, "monnaie": "EUR", "nombre": 1, "ligne_stock": 1,
                  "vp": "20g prioritaire"}]},
    {"valeur": "1,52", "valeur_num": 1.52, "nombre": 10, "categories": 1,
     "composition": " 0 1 10",
     "timbres": [{"valeur": 1, "monnaie": "FRF", "nombre": 10, "ligne_stock": 2, "vp": ""}]}])"));
  EXPECT_EQ(j["detail"], nlohmann::json::parse(R"([
    {"euros": "1,40", "euros_num": 1.4, "francs": "", "francs_num": null, "qtte": 1,
     "vp": "20g prioritaire", "ligne_stock": 1}])"));
  // The permanent stamp pays the price exactly, so the loss is left empty in text and null in its
  // numeric form.
  EXPECT_EQ(j["total"], "1,40");
  EXPECT_EQ(j["total_num"], 1.40);
  EXPECT_EQ(j["perte"], "");
  EXPECT_EQ(j["perte_num"], nullptr);
  // The stock totals only appear in the JSON of a run that decreased the stock.
  EXPECT_FALSE(j.contains("total_euros"));
}

TEST_F(CommandeSolutionsTest, DiminuerEnregistreLeStock)
{
  // Row 2 is four empty lines and row 3 uses a decimal comma. The listing skips the empty row but
  // keeps the file's row numbers 1 and 3: 5 × 1,00 + 10 × 0,20 = 7,00 €.
  stock("1.00\r\n\r\n5\r\n\r\n\r\n\r\n\r\n\r\n0,20\r\n\r\n10\r\n\r\n");
  EXPECT_EQ(executer("stock").sortie, "Ligne\t€\tF\tQtté\tValeur permanente\n"
                                      "1\t1,00\t\t5\t\n"
                                      "3\t0,20\t\t10\t\n"
                                      "Valeur du stock : 7,00 € / 45,92 F\n");

  const Execution e = executer("solutions --poids 250 --diminuer");
  ASSERT_EQ(e.code, 0) << e.erreurs;
  // 250 g costs 2,60: 2 × 1,00 + 3 × 0,20 = 2,60. That leaves 3 × 1,00 + 7 × 0,20 = 4,40 €.
  EXPECT_NE(e.sortie.find("1,00\t\t2\t\n0,20\t\t3\t\n"), std::string::npos) << e.sortie;
  EXPECT_TRUE(e.sortie.ends_with("5 timbres retirés du stock.\n"
                                 "Valeur du stock : 4,40 € / 28,86 F\n"))
      << e.sortie;
  // Saved as the window saves it at closing: packed, with points.
  EXPECT_EQ(lireFichier(dossier / "timbres.txt"), "1.00\r\n\r\n3\r\n\r\n0.20\r\n\r\n7\r\n\r\n");

  const nlohmann::json j = nlohmann::json::parse(executer("stock --json").sortie);
  // After saving, the empty row is gone, so rows are numbered 1 and 2.
  EXPECT_EQ(j, nlohmann::json::parse(R"({"lignes": [
      {"ligne": 1, "euros": "1,00", "euros_num": 1, "francs": "", "francs_num": null, "qtte": 3,
       "vp": "", "a_garder": false},
      {"ligne": 2, "euros": "0,20", "euros_num": 0.2, "francs": "", "francs_num": null,
       "qtte": 7, "vp": "", "a_garder": false}],
    "total_euros": "4,40", "total_euros_num": 4.4, "total_francs": "28,86",
    "total_francs_num": 28.86})"));

  // In JSON: the detail of the solution taken, what was done, and the stock left.
  const nlohmann::json d =
      nlohmann::json::parse(executer("solutions --poids 250 --diminuer --json").sortie);
  // The second decrease takes 2 × 1,00 and 3 × 0,20 again, leaving 1 + 4 × 0,20 = 1,80 €.
  ASSERT_EQ(d["detail"].size(), 2u);
  EXPECT_EQ(d["detail"][0]["qtte"], 2);
  EXPECT_EQ(d["detail"][1]["qtte"], 3);
  EXPECT_EQ(d["etat"], "5 timbres retirés du stock");
  EXPECT_EQ(d["total_euros"], "1,80");
  // What is left pays no more: nothing is taken.
  const Execution rien = executer("solutions --poids 250 --diminuer");
  EXPECT_EQ(rien.code, 0);
  // 1,00 + 4 × 0,20 = 1,80 is below 2,60. With no solution the status stays 0, the notice goes to
  // standard error, and the file keeps its bytes.
  EXPECT_EQ(rien.erreurs, "Aucune solution : le stock est inchangé.\n");
  EXPECT_EQ(lireFichier(dossier / "timbres.txt"), "1.00\r\n\r\n1\r\n\r\n0.20\r\n\r\n4\r\n\r\n");
}

TEST_F(CommandeSolutionsTest, DiminuerSansSolutionNeTouchePasAuFichier)
{
  const std::string octets = "0.10\r\n\r\n1\r\n\r\n";
  // A single 0,10 stamp cannot reach the 1,40 default price.
  stock(octets);
  const Execution e = executer("solutions --diminuer --json");
  EXPECT_EQ(e.code, 0);
  EXPECT_EQ(nlohmann::json::parse(e.sortie)["solutions"], nlohmann::json::array());
  EXPECT_EQ(lireFichier(dossier / "timbres.txt"), octets);
  EXPECT_FALSE(e.erreurs.empty());
}

TEST_F(CommandeSolutionsTest, SansPrixNiStock)
{
  // 5000 g lies past the last row of the rapide grid, so there is no price at all.
  Execution e = executer("solutions --poids 5000");
  EXPECT_EQ(e.code, 0);
  EXPECT_EQ(e.sortie, "Prix : Inconnu\nAffranchissement rapide impossible\n"
                      "Au-delà de 500 g, les tarifs de ce service n'ont plus de prix.\n");

  e = executer("solutions"); // no "timbres.txt" yet: an empty stock
  EXPECT_EQ(e.code, 0);
  EXPECT_EQ(e.sortie, "Prix : 1,40\nAucune combinaison des timbres du stock n'atteint ce prix.\n");
}

TEST_F(CommandeSolutionsTest, RechercheExhaustive)
{
  // A 2,00 and a 0,10. The default search lists nothing here, while the exhaustive search limited
  // to 2 stamps finds 2,00 alone and reports a loss of 1,40 − 2,00 = −0,60.
  stock("2.00\r\n\r\n1\r\n\r\n0.10\r\n\r\n1\r\n\r\n");
  const nlohmann::json glouton = nlohmann::json::parse(executer("solutions --json").sortie);
  EXPECT_EQ(glouton["solutions"], nlohmann::json::array());

  const Execution e = executer("solutions --json --exhaustive --max-timbres 2");
  ASSERT_EQ(e.code, 0) << e.erreurs;
  const nlohmann::json j = nlohmann::json::parse(e.sortie);
  EXPECT_EQ(j["solutions"], nlohmann::json::parse(R"([
    {"valeur": "2,00", "valeur_num": 2, "nombre": 1, "categories": 1, "composition": " 2 0 1",
     "timbres": [{"valeur": 2, "monnaie": "EUR", "nombre": 1, "ligne_stock": 1, "vp": ""}]}])"));
  EXPECT_EQ(j["perte"], "-0,60");
}

// At equal total and count, the euro stamp goes before the permanent-validity one, whose value
// follows the tariffs.
TEST_F(CommandeSolutionsTest, RechercheExhaustiveGardeLesTimbresPermanents)
{
  // The Lettre verte is set at 1,52, so the permanent stamp and the 1,52 € stamp are worth the
  // same for this price.
  dossier.ecrire("lverte.txt", "Tarifs d'essai\r\nPoids\tFrance\r\n20\t1,52\r\n");
  stock("[20VF]\r\n\r\n5\r\n20g vert\r\n1,52\r\n\r\n5\r\n\r\n");
  const Execution e = executer("solutions --json --exhaustive --envoi verte --poids 20");
  ASSERT_EQ(e.code, 0) << e.erreurs;
  const nlohmann::json j = nlohmann::json::parse(e.sortie);
  ASSERT_EQ(j["prix"], "1,52");
  ASSERT_FALSE(j["solutions"].empty());
  EXPECT_EQ(j["solutions"][0]["timbres"], nlohmann::json::parse(R"(
    [{"valeur": 1.52, "monnaie": "EUR", "nombre": 1, "ligne_stock": 2, "vp": ""}])"));
  EXPECT_EQ(j["detail"][0]["vp"], "");
}

// A price whose exact search would not fit in memory (5 000 € from 99 kinds of 201,01 € to
// 299,99 €, at most 20 stamps): the greedy list, and the command says so, on its standard error
// and in its JSON, with what it means for the maximum of stamps.
TEST_F(CommandeSolutionsTest, RechercheExhaustiveTropGrandeDite)
{
  dossier.ecrire("lrapide.txt", "Tarifs d'essai\r\nPoids\tFrance\r\n20\t5000,00\r\n");
  std::string lignes;
  for (int r = 1; r <= 99; ++r) {
    // Rows r = 1 to 99 give amounts from 201,01 to 299,99. The cents are zero-padded below 10, so
    // r = 7 gives "207,07". Each row has 20 stamps.
    lignes += std::to_string(200 + r) + "," + (r < 10 ? "0" : "") + std::to_string(r) +
              "\r\n\r\n20\r\n\r\n";
  }
  stock(lignes);
  const Execution e = executer("solutions --json --exhaustive --max-timbres 20");
  ASSERT_EQ(e.code, 0) << e.erreurs;
  EXPECT_NE(e.erreurs.find("recherche rapide"), std::string::npos) << e.erreurs;
  const nlohmann::json j = nlohmann::json::parse(e.sortie);
  EXPECT_FALSE(j["solutions"].empty());
  EXPECT_EQ(j["recherche_rapide"], true);
  EXPECT_NE(j["recherche_rapide_motif"].get<std::string>().find(
                "ne respecte pas le maximum de 20 timbres par enveloppe"),
            std::string::npos)
      << j["recherche_rapide_motif"];
  // Standard error holds the JSON's motif and nothing else, followed by a single newline.
  EXPECT_EQ(e.erreurs, j["recherche_rapide_motif"].get<std::string>() + "\n");

  // With at most 2 stamps the exact search fits. It runs silently, the flag is false, and the
  // motif key is left out.
  const Execution petit = executer("solutions --json --exhaustive --max-timbres 2");
  EXPECT_EQ(petit.erreurs, "");
  const nlohmann::json exacte = nlohmann::json::parse(petit.sortie);
  EXPECT_EQ(exacte["recherche_rapide"], false);
  EXPECT_FALSE(exacte.contains("recherche_rapide_motif"));
}

TEST_F(CommandeSolutionsTest, Refus)
{
  struct Cas
  {
    const char* arguments;
    int code;
    const char* message;
  };
  // Usage errors give status 2, while a missing stock file gives 1. In every case nothing is
  // written on standard output.
  const std::vector<Cas> cas = {
      {"solutions --destination outre-mer", 2, "territoire d'outre-mer"},
      {"solutions --destination international", 2, "Choisissez un pays"},
      {"solutions --max-timbres 3", 2, "--exhaustive"},
      {"solutions --exhaustive --max-timbres 21", 2, "--max-timbres"},
      {"solutions --graine abc", 2, "--graine"},
      {"solutions --stock absent.txt", 1, "absent.txt est introuvable"},
      {"stock --stock absent.txt", 1, "absent.txt est introuvable"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.arguments);
    const Execution e = executer(c.arguments);
    EXPECT_EQ(e.code, c.code);
    EXPECT_NE(e.erreurs.find(c.message), std::string::npos) << e.erreurs;
    EXPECT_EQ(e.sortie, "");
  }
}

} // namespace
