// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/DossierTemporaire.h"
#include "support/ExecutionCli.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using oblitrix::test::DossierTemporaire;
using oblitrix::test::ExecutionCli;
using oblitrix::test::lireFichier;

// 15 × 1,52 €, 7 × 1,00 €, 6 × 0,60 €, 2 × 1,25 €, 4 × 0,50 € and a sheet of 2,00 € kept.
constexpr const char* Stock = "1.52\r\n\r\n15\r\n\r\n"
                              "1.00\r\n\r\n7\r\n\r\n"
                              "0.60\r\n\r\n6\r\n\r\n"
                              "1.25\r\n\r\n2\r\n\r\n"
                              "0.50\r\n\r\n4\r\n\r\n"
                              "2.00\r\n\r\n10 garder\r\n\r\n";

// A Lettre verte to France costs 1,52 € up to 20 g, a letter to Allemagne 2,25 €.
constexpr const char* Fichier = "nombre;format;destination;envoi;poids;recommande\n"
                                "# les cartes de vœux\n"
                                "20;lettre;France;verte;20\n"
                                "\n"
                                "2;lettre;Allemagne;rapide;20\n";

// Each test starts from the same six-row stock and the two-envelope-line batch file in its own
// temporary folder.
class CommandeLotTest : public ::testing::Test
{
protected:
  CommandeLotTest()
  {
    // Tariffs are copied before the stock and batch files are written over them.
    dossier.copierTarifsDEssai();
    dossier.ecrire("timbres.txt", Stock);
    dossier.ecrire("lot.txt", Fichier);
  }

  // Arguments are taken by value so the data-folder option can be prepended without touching the
  // caller's list.
  ExecutionCli executer(std::vector<std::string> arguments)
  {
    arguments.insert(arguments.begin(), {"--donnees", dossier.chemin().string()});
    return oblitrix::test::executerCli(arguments);
  }

  DossierTemporaire dossier;
};

TEST_F(CommandeLotTest, ToutesLesEnveloppesPayeesDansLesQuantitesDuStock)
{
  const ExecutionCli e = executer({"lot", (dossier / "lot.txt").string(), "--json"});
  ASSERT_EQ(e.statut, 0) << e.erreurs;
  // Parsing without exceptions returns a discarded value on malformed output. The next assertion
  // then prints the output instead of aborting on a throw.
  const nlohmann::json plan = nlohmann::json::parse(e.sortie, nullptr, false);
  ASSERT_FALSE(plan.is_discarded()) << e.sortie;
  EXPECT_TRUE(plan["optimal"].get<bool>());
  EXPECT_EQ(plan["ecart_num"], 0.0);
  EXPECT_TRUE(plan["non_affranchies"].empty());
  // 22 envelopes are expected, 20 plus 2 from the two data lines. The comment line and the blank
  // line give none.
  ASSERT_EQ(plan["enveloppes"].size(), 22u);
  // Keys are stock rows 1 to 5 with their quantities. Row 6, the 2,00 € sheet marked "garder", is
  // absent, so a stamp taken from it fails the assertion below.
  const std::map<int, int> stock{{1, 15}, {2, 7}, {3, 6}, {4, 2}, {5, 4}};
  const std::map<int, double> valeur{{1, 1.52}, {2, 1.00}, {3, 0.60}, {4, 1.25}, {5, 0.50}};
  std::map<int, int> utilises;
  std::map<int, int> parEnvoi;
  int timbres = 0;
  double surplus = 0.0;
  for (const nlohmann::json& enveloppe : plan["enveloppes"]) {
    double total = 0.0;
    for (const nlohmann::json& t : enveloppe["timbres"]) {
      const int ligne = t["ligne"].get<int>();
      ASSERT_TRUE(stock.count(ligne)) << "ligne " << ligne << " (la 6 est à garder)";
      utilises[ligne] += t["nombre"].get<int>();
      timbres += t["nombre"].get<int>();
      total += valeur.at(ligne) * t["nombre"].get<int>();
    }
    // Each envelope's stamps must at least pay its price. The 1e-9 allows for floating-point sums
    // of values such as 0,60 and 1,52.
    EXPECT_GE(total + 1e-9, enveloppe["prix_num"].get<double>());
    // The overpayment per envelope is summed here, to be matched against the plan's own surplus
    // total.
    surplus += total - enveloppe["prix_num"].get<double>();
    ++parEnvoi[enveloppe["envoi"].get<int>()];
  }
  for (const auto& [ligne, n] : utilises) {
    // No stock row is used beyond its quantity in total over all envelopes.
    EXPECT_LE(n, stock.at(ligne)) << "ligne " << ligne;
  }
  // The envelopes say their line in the file: 20 from line 3, 2 from line 5.
  EXPECT_EQ(parEnvoi, (std::map<int, int>{{3, 20}, {5, 2}}));
  EXPECT_EQ(plan["timbres_total"], timbres);
  EXPECT_NEAR(plan["surplus_total_num"].get<double>(), surplus, 1e-9);
  EXPECT_EQ(plan["surplus_total"], "0,40");
  // Worked total: 20 × 1,52 + 2 × 2,25 = 30,40 + 4,50 = 34,90 €. The stamps chosen overpay that by
  // 0,40 €.
  EXPECT_EQ(plan["prix_total"], "34,90");
  EXPECT_GT(plan["economie_num"].get<double>(), 0.0);
  // The stock file is not touched without --diminuer.
  EXPECT_EQ(lireFichier(dossier / "timbres.txt"), Stock);
}

TEST_F(CommandeLotTest, PlanEnTexteAvecLEconomie)
{
  const ExecutionCli e = executer({"lot", (dossier / "lot.txt").string()});
  ASSERT_EQ(e.statut, 0) << e.erreurs;
  EXPECT_NE(e.sortie.find("Lot : 22 enveloppes\n"), std::string::npos) << e.sortie;
  EXPECT_NE(e.sortie.find("Ligne 3 : 20 × Lettre France Verte 20 g à 1,52 €\n"), std::string::npos)
      << e.sortie;
  EXPECT_NE(e.sortie.find("  15 enveloppes : 1 × 1,52 € ; "), std::string::npos) << e.sortie;
  EXPECT_NE(e.sortie.find("Surplus total : 0,40 €\n"), std::string::npos) << e.sortie;
  EXPECT_NE(e.sortie.find("Économie du plan : "), std::string::npos) << e.sortie;
  EXPECT_NE(e.sortie.find("Plan optimal (prouvé).\n"), std::string::npos) << e.sortie;
}

TEST_F(CommandeLotTest, UneDiminutionPourToutLeLotPuisAnnulee)
{
  // With --diminuer but no --oui and no terminal, the run stops with status 2. The question names
  // the batch size, and the stock file is untouched.
  const ExecutionCli sansTerminal = executer({"lot", (dossier / "lot.txt").string(), "--diminuer"});
  EXPECT_EQ(sansTerminal.statut, 2);
  EXPECT_NE(
      sansTerminal.erreurs.find("Diminuer le stock de timbres des quantités calculées pour ce "
                                "lot (22 enveloppes) : "),
      std::string::npos)
      << sansTerminal.erreurs;
  EXPECT_EQ(lireFichier(dossier / "timbres.txt"), Stock);

  const ExecutionCli e =
      executer({"lot", (dossier / "lot.txt").string(), "--diminuer", "--oui", "--json"});
  ASSERT_EQ(e.statut, 0) << e.erreurs;
  const std::string diminue = lireFichier(dossier / "timbres.txt");
  EXPECT_NE(diminue, Stock);
  // The row marked "garder" survives the decrease unchanged.
  EXPECT_NE(diminue.find("2.00\r\n\r\n10 garder\r\n"), std::string::npos) << diminue;

  const ExecutionCli journal = executer({"journal", "--json"});
  ASSERT_EQ(journal.statut, 0) << journal.erreurs;
  const nlohmann::json lus = nlohmann::json::parse(journal.sortie);
  // The whole batch is a single journal record, not one per envelope.
  ASSERT_EQ(lus.size(), 1u) << lus.dump();
  EXPECT_EQ(lus[0]["nature"], "lot");
  // The record tells the batch it paid.
  const ExecutionCli texte = executer({"journal"});
  EXPECT_NE(texte.sortie.find("Lot de 22 enveloppes : 20 × Lettre France Verte 20 g + 2 × Lettre "
                              "Allemagne "),
            std::string::npos)
      << texte.sortie;
  EXPECT_NE(texte.sortie.find(" à 34,90 €"), std::string::npos) << texte.sortie;

  const ExecutionCli annulation = executer({"annuler", "--oui"});
  // Cancelling that one record restores the stock file byte for byte.
  ASSERT_EQ(annulation.statut, 0) << annulation.erreurs;
  EXPECT_EQ(lireFichier(dossier / "timbres.txt"), Stock);
}

TEST_F(CommandeLotTest, LigneRefuseeAvecSonNumeroEtSaRaison)
{
  struct Cas
  {
    const char* ligne;
    const char* message;
  };
  const std::vector<Cas> cas{
      {"20;lettre;France;verte", "Ligne 2 : 5 ou 6 champs attendus"},
      {"vingt;lettre;France;verte;20", "Ligne 2 : le nombre d'enveloppes « vingt »"},
      {"0;lettre;France;verte;20", "Ligne 2 : le nombre d'enveloppes « 0 »"},
      {"2;lettre;Atlantide;rapide;20", "Ligne 2 : Le pays « Atlantide » n'est pas"},
      {"2;colis;France;verte;250", "Ligne 2 : L'envoi « verte » n'est pas proposé pour un colis."},
      {"2;lettre;France;rapide;vingt grammes", "Ligne 2 : le poids « vingt grammes »"},
      {"2;lettre;International;rapide;20", "Ligne 2 : choisissez un territoire ou un pays"},
      {"2;lettre;France;rapide;50 kg", "Ligne 2 : Affranchissement rapide impossible."},
  };
  for (const Cas& c : cas) {
    // The file is rewritten on each pass, so every case is checked alone.
    dossier.ecrire("mauvais.txt", std::string("1;lettre;France;verte;20\n") + c.ligne + "\n");
    const ExecutionCli e = executer({"lot", (dossier / "mauvais.txt").string()});
    EXPECT_EQ(e.statut, 2) << c.ligne;
    EXPECT_NE(e.erreurs.find(c.message), std::string::npos) << c.ligne << " : " << e.erreurs;
    // A refused line stops the batch with status 2 before any plan is printed.
    EXPECT_EQ(e.sortie, "") << c.ligne;
  }
  const ExecutionCli absent = executer({"lot", (dossier / "absent.txt").string()});
  // A missing batch file is status 1, not the usage status 2 given to a bad line.
  EXPECT_EQ(absent.statut, 1);
}

// A parcel in kilograms, registered, beside letters: each line priced as the postage tab
// prices it.
TEST_F(CommandeLotTest, ColisEnKilogrammesEtRecommande)
{
  // The first line gives its weight in kilograms with a registration level, the second in grams.
  // The stock holds only 5,00 € and 1,00 € stamps.
  dossier.ecrire("colis.txt", "1;colis;France;rapide;1 kg;R2\n1;colis;France;rapide;250 g\n");
  dossier.ecrire("timbres.txt", "5.00\r\n\r\n10\r\n\r\n1.00\r\n\r\n20\r\n\r\n");
  const ExecutionCli e = executer({"lot", (dossier / "colis.txt").string(), "--json"});
  ASSERT_EQ(e.statut, 0) << e.erreurs;
  const nlohmann::json plan = nlohmann::json::parse(e.sortie);
  ASSERT_EQ(plan["lignes"].size(), 2u);
  EXPECT_EQ(plan["lignes"][1]["prix"], "5,49");
  // 1 kg is described as 1000 g, and the registration level appears in the description.
  EXPECT_NE(
      plan["lignes"][0]["description"].get<std::string>().find("Colis France Rapide R2 1000 g"),
      std::string::npos)
      << plan["lignes"][0]["description"];
}

} // namespace
