// SPDX-License-Identifier: GPL-3.0-or-later
#include "stock/StockCsv.h"

#include "stock/DossierOuvert.h"
#include "stock/PlanImport.h"
#include "stock/StockTimbres.h"
#include "support/DossierTemporaire.h"
#include "support/LocaleFrancaise.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace oblitrix {
namespace {

namespace fs = std::filesystem;
using test::DossierTemporaire;
using test::lireFichier;

// A stock as the program writes it: euros, francs, a permanent-validity row, a row with both
// values, a row without quantity.
const std::string StockDuProgramme = "0.53\r\n\r\n10\r\n\r\n"
                                     "\r\n2.80\r\n4\r\n\r\n"
                                     "[20PF]\r\n\r\n5\r\n20g prioritaire\r\n"
                                     "1.00\r\n6.56\r\n2\r\n\r\n"
                                     "1.45\r\n\r\n\r\n\r\n";

// The same stock saved by LibreOffice Calc in French: byte-order mark, ";", decimal comma,
// CR LF, the permanent-validity value as the sheet showed it.
const std::string CsvCalc = "\xEF\xBB\xBF"
                            "euros;francs;quantite;valeur_permanente\r\n"
                            "0,53;;10;\r\n"
                            ";2,80;4;\r\n"
                            "1,52;;5;20g prioritaire\r\n"
                            "1,00;6,56;2;\r\n"
                            "1,45;;;\r\n";

// The same stock written by a script: ",", decimal points, LF, a quoted decimal comma, columns
// in another order, and no value for the permanent-validity row (it comes from the tariffs).
const std::string CsvScript = "quantite,valeur_permanente,euros,francs\n"
                              "10,,0.53,\n"
                              "4,,,2.80\n"
                              "5,20g prioritaire,,\n"
                              "2,,\"1,00\",6.56\n"
                              ",,1.45,\n";

// Each test gets a temporary folder holding the test tariffs. Tariffs must be read before any
// import, because labels of permanent-validity rows are valued from them.
class StockCsvTest : public ::testing::Test
{
protected:
  void SetUp() override { donnees.copierTarifsDEssai(); }

  std::unique_ptr<DossierOuvert> ouvrir()
  {
    // Gtest's fatal ASSERT macros only work in functions returning void, so a failed read is
    // reported with EXPECT here and the dossier is still returned.
    auto dossier = std::make_unique<DossierOuvert>(donnees.chemin());
    EXPECT_TRUE(dossier->LireTarifs());
    EXPECT_TRUE(dossier->LireStock());
    return dossier;
  }

  DossierTemporaire donnees;
};

TEST_F(StockCsvTest, CalcEtScriptDonnentLeMemeStockQueLeFichierDuProgramme)
{
  test::LocaleFrancaise francaise;
  const struct
  {
    const char* nom;
    std::string octets;
  } fichiers[] = {{"Calc", CsvCalc}, {"Script", CsvScript}};
  for (const auto& fichier : fichiers) {
    SCOPED_TRACE(fichier.nom);
    // Deleting timbres.txt before each pass makes both files start from an empty stock. All five
    // rows therefore come out as added, and the saved file must match StockDuProgramme byte for
    // byte.
    fs::remove(donnees / "timbres.txt");
    auto dossier = ouvrir();

    const Resultat<PlanImport> plan =
        StockCsv::Lire(fichier.octets, dossier->stock(), dossier->tarifs());

    ASSERT_TRUE(plan) << plan.erreur().message;
    EXPECT_EQ(plan->ajoutees.size(), 5u);
    EXPECT_EQ(plan->nombreRefus(), 0u);
    ASSERT_EQ(plan->nouveauStock.size(), 5u);
    // The script gives no value for the label row, yet both files expect "1,52" there. The value
    // is filled from the tariffs, and saving writes it back as "[20PF]" with the label.
    EXPECT_EQ(plan->nouveauStock[0], (StockTimbres::Ligne{"0,53", "", "10", ""}));
    EXPECT_EQ(plan->nouveauStock[2], (StockTimbres::Ligne{"1,52", "", "5", "20g prioritaire"}));
    EXPECT_EQ(plan->nouveauStock[3], (StockTimbres::Ligne{"1,00", "6,56", "2", ""}));
    dossier->Importer(*plan);
    ASSERT_TRUE(dossier->SauverStock());
    EXPECT_EQ(lireFichier(donnees / "timbres.txt"), StockDuProgramme);
  }
}

TEST_F(StockCsvTest, ExportPuisImportRendLeStockALIdentique)
{
  test::LocaleFrancaise francaise;
  donnees.ecrire("timbres.txt", StockDuProgramme);
  auto dossier = ouvrir();

  // The export is CsvCalc without its first three bytes. It has the same header, ";", decimal
  // commas and CR LF, but no byte-order mark.
  const std::string exporte = StockCsv::Exporter(dossier->stock());
  EXPECT_EQ(exporte, CsvCalc.substr(3));

  // Read back against the stock it came from, every row pairs with its own row, so applying the
  // plan changes nothing.
  const Resultat<PlanImport> plan = StockCsv::Lire(exporte, dossier->stock(), dossier->tarifs());
  ASSERT_TRUE(plan) << plan.erreur().message;
  EXPECT_EQ(plan->inchangees.size(), 5u);
  EXPECT_TRUE(plan->ajoutees.empty());
  EXPECT_TRUE(plan->remplacees.empty());
  EXPECT_TRUE(plan->retirees.empty());
  dossier->Importer(*plan);
  EXPECT_EQ(StockCsv::Exporter(dossier->stock()), exporte);
  ASSERT_TRUE(dossier->SauverStock());
  EXPECT_EQ(lireFichier(donnees / "timbres.txt"), StockDuProgramme);
}

// A cell a spreadsheet would run as a formula goes out behind a "'", which the sheet shows as
// text, and comes back without it.
TEST_F(StockCsvTest, FormulesNeutraliseesALExportEtRetireesALImport)
{
  auto dossier = ouvrir();
  const std::vector<std::string> libelles = {"=cmd|' /C calc'!A0", "@SUM(1+1)", "+1+1", "-1+1",
                                             "'cité"};
  StockTimbres stock;
  int r = 1;
  for (const std::string& libelle : libelles) {
    // Each label gets its own row, numbered 1 to 5.
    stock.definirLigne(r++, {"0,53", "", "1", libelle});
  }
  const std::string exporte = StockCsv::Exporter(stock);
  for (const char* attendu :
       {";'=cmd|' /C calc'!A0\r\n", ";'@SUM(1+1)\r\n", ";'+1+1\r\n", ";'-1+1\r\n", ";'cité\r\n"}) {
    EXPECT_NE(exporte.find(attendu), std::string::npos) << attendu << "\n" << exporte;
  }
  EXPECT_EQ(exporte.find(";=cmd"), std::string::npos);

  // Unknown labels are refused by the import, which names them as they were.
  const Resultat<PlanImport> plan = StockCsv::Lire(exporte, StockTimbres(), dossier->tarifs());
  ASSERT_TRUE(plan) << plan.erreur().message;
  std::vector<std::string> raisons;
  for (const PlanImport::Refus& refus : plan->refusees) {
    raisons.push_back(refus.raison);
  }
  EXPECT_EQ(raisons, (std::vector<std::string>{
                         "validité permanente inconnue : « =cmd|' /C calc'!A0 »",
                         "validité permanente inconnue : « @SUM(1+1) »",
                         "validité permanente inconnue : « +1+1 »",
                         "validité permanente inconnue : « -1+1 »",
                         "validité permanente inconnue : « 'cité »",
                     }));
}

// A refused stock row stays in the stock file: it is not exported, and an import that replaces
// the stock lists it among the rows removed, never as the stamp of a file row.
TEST_F(StockCsvTest, LigneRefuseeNiExporteeNiAppariee)
{
  // Stock row 2 has quantity -4, so the stock reader marks it refused. The row stays in the stock,
  // but the export only writes row 1.
  donnees.ecrire("timbres.txt", "0.53\r\n\r\n10\r\n\r\n0.53\r\n\r\n-4\r\n\r\n");
  auto dossier = ouvrir();
  ASSERT_TRUE(dossier->stock().ligneRefusee(2));
  const std::string exporte = StockCsv::Exporter(dossier->stock());
  EXPECT_EQ(exporte, "euros;francs;quantite;valeur_permanente\r\n0,53;;10;\r\n");

  // The second file row has the same value as refused stock row 2, but it is not paired with it.
  // It is added, and row 2 is listed as removed.
  const Resultat<PlanImport> plan =
      StockCsv::Lire("euros;francs;quantite;valeur_permanente\r\n0,53;;10;\r\n0,53;;3;\r\n",
                     dossier->stock(), dossier->tarifs());
  ASSERT_TRUE(plan);
  EXPECT_EQ(plan->inchangees.size(), 1u);
  ASSERT_EQ(plan->ajoutees.size(), 1u);
  ASSERT_EQ(plan->retirees.size(), 1u);
  EXPECT_EQ(plan->retirees[0].ligneStock, 2);
}

// Values and quantities beyond a stamp's bounds are refused by the import as by every reader.
TEST_F(StockCsvTest, BornesDuTimbre)
{
  // 999,99 € with quantity 99999 is the only row kept. 1000 €, 1000 F and a quantity of 100000
  // each go past a bound.
  const Resultat<PlanImport> plan = StockCsv::Lire(
      "euros;francs;quantite;valeur_permanente\r\n999,99;;99999;\r\n1000;;1;\r\n;1000;1;\r\n"
      "1;;100000;\r\n",
      StockTimbres(), ouvrir()->tarifs());
  ASSERT_TRUE(plan);
  EXPECT_EQ(plan->nouveauStock.size(), 1u);
  std::vector<std::string> raisons;
  for (const PlanImport::Refus& refus : plan->refusees) {
    raisons.push_back(refus.raison);
  }
  EXPECT_EQ(raisons, (std::vector<std::string>{"montant en euros trop grand : « 1000 »",
                                               "montant en francs trop grand : « 1000 »",
                                               "quantité trop grande : « 100000 »"}));
}

TEST_F(StockCsvTest, PlanDitCeQuiEstAjouteRemplaceEtRetire)
{
  donnees.ecrire("timbres.txt", StockDuProgramme);
  auto dossier = ouvrir();
  const std::string csv = "euros;francs;quantite;valeur_permanente\r\n"
                          "0,53;;12;\r\n"               // same value, new quantity
                          "1,16;;3;\r\n"                // a value the stock does not hold
                          "9,99;;7;20g prioritaire\r\n" // the label finds its row
                          "1,00;6,56;2;\r\n"            // unchanged
                          "0,53;;1;\r\n";               // a second row of 0,53 €

  const Resultat<PlanImport> plan = StockCsv::Lire(csv, dossier->stock(), dossier->tarifs());

  ASSERT_TRUE(plan) << plan.erreur().message;
  ASSERT_EQ(plan->remplacees.size(), 2u);
  EXPECT_EQ(plan->remplacees[0].numero, 2);
  EXPECT_EQ(plan->remplacees[0].ligneStock, 1);
  EXPECT_EQ(plan->remplacees[0].ancienne[StockTimbres::ColonneQuantite], "10");
  EXPECT_EQ(plan->remplacees[0].nouvelle[StockTimbres::ColonneQuantite], "12");
  EXPECT_EQ(plan->remplacees[1].numero, 4);
  EXPECT_EQ(plan->remplacees[1].ligneStock, 3);
  EXPECT_EQ(plan->remplacees[1].nouvelle[StockTimbres::ColonneEuros], "1,52");
  ASSERT_EQ(plan->ajoutees.size(), 2u);
  EXPECT_EQ(plan->ajoutees[0].numero, 3);
  EXPECT_EQ(plan->ajoutees[1].numero, 6);
  ASSERT_EQ(plan->inchangees.size(), 1u);
  EXPECT_EQ(plan->inchangees[0].ligneStock, 4);
  ASSERT_EQ(plan->retirees.size(), 2u);
  EXPECT_EQ(plan->retirees[0].ligneStock, 2);
  EXPECT_EQ(plan->retirees[1].ligneStock, 5);

  // Nothing changes before the caller applies the plan.
  EXPECT_EQ(dossier->stock().cellule(1, StockTimbres::ColonneQuantite), "10");
  dossier->Importer(*plan);
  EXPECT_EQ(dossier->stock().derniereLigneRemplie(), 5);
  // After import the stock holds five rows, and the second 0,53 € row lands in row 5.
  EXPECT_EQ(dossier->stock().cellule(5, StockTimbres::ColonneEuros), "0,53");
  EXPECT_EQ(dossier->stock().TotalEuros(), "25,01");
}

TEST_F(StockCsvTest, UnFichierPlusCourtQueLeStockLeRemplaceEntier)
{
  donnees.ecrire("timbres.txt", StockDuProgramme);
  auto dossier = ouvrir();
  // A one-row file replaces the whole stock. Its label pairs with stock row 3, and the four other
  // rows are removed.
  const Resultat<PlanImport> plan =
      StockCsv::Lire("euros;francs;quantite;valeur_permanente\r\n;;2;20g prioritaire\r\n",
                     dossier->stock(), dossier->tarifs());
  ASSERT_TRUE(plan) << plan.erreur().message;
  EXPECT_EQ(plan->retirees.size(), 4u);

  dossier->Importer(*plan);

  // The kept row moves up to row 1. The total is 2 × 1,52 = 3,04.
  EXPECT_EQ(dossier->stock().derniereLigneRemplie(), 1);
  EXPECT_EQ(dossier->stock().TotalEuros(), "3,04");
  ASSERT_TRUE(dossier->SauverStock());
  EXPECT_EQ(lireFichier(donnees / "timbres.txt"), "[20PF]\r\n\r\n2\r\n20g prioritaire\r\n");
}

TEST_F(StockCsvTest, LignesFautivesRefuseesAvecLeurNumeroEtLeurRaison)
{
  auto dossier = ouvrir();
  const std::string csv = "euros;francs;quantite;valeur_permanente\r\n"
                          "0,53;;10;\r\n"
                          "abc;;1;\r\n"
                          "-1,00;;1;\r\n"
                          ";1.2.3;1;\r\n"
                          "0,53;;-2;\r\n"
                          "0,53;;2,5;\r\n"
                          "0,53;;1e3;\r\n"
                          "0,53;;1000000000;\r\n"
                          ";;4;20g prio\r\n"
                          ";;4;\r\n"
                          "0,004;;4;\r\n"
                          "1000000;;4;\r\n"
                          "0,53;;1\r\n"
                          "\"0,53;;1;\r\n"
                          "0,53;;1;\r\n";

  const Resultat<PlanImport> plan = StockCsv::Lire(csv, dossier->stock(), dossier->tarifs());

  ASSERT_TRUE(plan) << plan.erreur().message;
  const struct
  {
    int numero;
    const char* raison;
  } attendus[] = {
      {3, "montant en euros qui n'est pas un nombre : « abc »"},
      {4, "montant en euros négatif : « -1,00 »"},
      {5, "montant en francs qui n'est pas un nombre : « 1.2.3 »"},
      {6, "quantité négative : « -2 »"},
      {7, "quantité qui n'est pas un nombre entier : « 2,5 »"},
      {8, "quantité qui n'est pas un nombre : « 1e3 »"},
      {9, "quantité trop grande : « 1000000000 »"},
      {10, "validité permanente inconnue : « 20g prio »"},
      {11, "ni montant ni validité permanente"},
      {12, "ni montant ni validité permanente"},
      {13, "montant en euros trop grand : « 1000000 »"},
      {14, "3 colonnes au lieu de 4"},
      {15, "guillemet ouvert jamais fermé"},
  };
  // The lambda's text only shows when the count differs. It lists the whole plan so the unexpected
  // refusals can be seen.
  ASSERT_EQ(plan->refusees.size(), std::size(attendus)) << [&] {
    std::string tout;
    for (const std::string& l : plan->Texte()) {
      tout += l + "\n";
    }
    return tout;
  }();
  for (std::size_t i = 0; i < std::size(attendus); ++i) {
    EXPECT_EQ(plan->refusees[i].numero, attendus[i].numero);
    EXPECT_EQ(plan->refusees[i].raison, attendus[i].raison);
  }
  // The unclosed quote takes the rest of the file: the lines after it are not read apart.
  ASSERT_EQ(plan->nouveauStock.size(), 1u);
}

TEST_F(StockCsvTest, LignesValidesApresDesRefusEtEntreGuillemets)
{
  auto dossier = ouvrir();
  const std::string csv = "euros;francs;quantite;valeur_permanente\r\n"
                          "\"multi\r\n"
                          "ligne\";;1;\r\n"
                          "\r\n"
                          ";;;\r\n"
                          "1,16 €;;10,00;\r\n"
                          "\"0,5\";;1;;\r\n";

  const Resultat<PlanImport> plan = StockCsv::Lire(csv, dossier->stock(), dossier->tarifs());

  ASSERT_TRUE(plan) << plan.erreur().message;
  ASSERT_EQ(plan->refusees.size(), 2u);
  EXPECT_EQ(plan->refusees[0].numero, 2);
  EXPECT_EQ(plan->refusees[1].numero, 7);
  EXPECT_EQ(plan->refusees[1].raison, "5 colonnes au lieu de 4");
  ASSERT_EQ(plan->nouveauStock.size(), 1u);
  EXPECT_EQ(plan->nouveauStock[0], (StockTimbres::Ligne{"1,16", "", "10", ""}));
  EXPECT_EQ(plan->ajoutees[0].numero, 6);
}

TEST_F(StockCsvTest, AuDelaDe99LignesRefusees)
{
  auto dossier = ouvrir();
  std::string csv = "euros,francs,quantite,valeur_permanente\n";
  for (int i = 1; i <= 101; ++i) {
    csv += std::to_string(i) + ".00,,1,\n";
  }

  const Resultat<PlanImport> plan = StockCsv::Lire(csv, dossier->stock(), dossier->tarifs());

  ASSERT_TRUE(plan);
  EXPECT_EQ(plan->nouveauStock.size(), 99u);
  ASSERT_EQ(plan->refusees.size(), 2u);
  EXPECT_EQ(plan->refusees[0].numero, 101);
  EXPECT_EQ(plan->refusees[0].raison, "le stock ne compte que 99 lignes");
}

TEST_F(StockCsvTest, FichierQuiNEstPasUnStockRefuseEnEntier)
{
  auto dossier = ouvrir();
  const struct
  {
    const char* nom;
    std::string octets;
    const char* message;
  } cas[] = {
      {"Vide", "", "première ligne"},
      {"SansEnTete", "0,53;;10;\r\n", "première ligne"},
      {"SansQuantite", "euros;francs;valeur_permanente\r\n0,53;;\r\n", "première ligne"},
      {"SansValeur", "quantite;remarque\r\n10;bleu\r\n", "première ligne"},
      {"ColonneEnDouble", "euros;euros;quantite;valeur_permanente\r\n", "nommée deux fois"},
      {"QuantiteEnDouble", "Qté;Valeur (€);Quantité\r\n", "« Qté » et « Quantité »"},
      {"SansTimbre", "euros;francs;quantite;valeur_permanente\r\n;;;\r\n", "aucun timbre"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    const Resultat<PlanImport> plan = StockCsv::Lire(c.octets, dossier->stock(), dossier->tarifs());
    ASSERT_FALSE(plan);
    EXPECT_NE(plan.erreur().message.find(c.message), std::string::npos) << plan.erreur().message;
    EXPECT_EQ(plan.erreur().titre, TitreImportStock);
  }
}

TEST_F(StockCsvTest, EnTeteEnWindows1252EtAccentue)
{
  auto dossier = ouvrir();
  // The header has capitals and a Windows-1252 byte rather than UTF-8 for the accent, and is still
  // recognised.
  const Resultat<PlanImport> plan =
      StockCsv::Lire("Euros;Francs;Quantit\xE9;Valeur_Permanente\r\n0,53;;10;\r\n",
                     dossier->stock(), dossier->tarifs());
  ASSERT_TRUE(plan) << plan.erreur().message;
  EXPECT_EQ(plan->nouveauStock.size(), 1u);
}

// A sheet written by hand: French headings in any case, with or without accents, a column the
// stock does not have, labels with accents or with the stamp's colour.
TEST_F(StockCsvTest, EnTetesEnMotsFrancaisEtLibellesCommeOnLesEcrit)
{
  auto dossier = ouvrir();
  const std::string csv = "Remarque;Valeur (€);QUANTITÉ;Valeur permanente;Valeur (F)\r\n"
                          "carnet;0,53;10;;\r\n"
                          "tiroir;;3;20g économique;\r\n"
                          ";;2;20g prioritaire (rouge);\r\n"
                          ";;1;20G Services Plus (turquoise);\r\n"
                          ";;4;;2,80\r\n"
                          ";;1;20g prioritaire (gris);\r\n";
  const Resultat<PlanImport> plan = StockCsv::Lire(csv, dossier->stock(), dossier->tarifs());
  ASSERT_TRUE(plan) << plan.erreur().message;
  EXPECT_EQ(plan->colonnes,
            (std::vector<std::string>{"« Remarque » → ignorée", "« Valeur (€) » → valeur en euros",
                                      "« QUANTITÉ » → quantité",
                                      "« Valeur permanente » → valeur permanente",
                                      "« Valeur (F) » → valeur en francs"}));
  EXPECT_EQ(plan->Texte().front(),
            "Colonnes du fichier : « Remarque » → ignorée ; « Valeur (€) » → valeur en euros ; "
            "« QUANTITÉ » → quantité ; « Valeur permanente » → valeur permanente ; "
            "« Valeur (F) » → valeur en francs.");
  ASSERT_EQ(plan->nouveauStock.size(), 5u);
  EXPECT_EQ(plan->nouveauStock[0], (StockTimbres::Ligne{"0,53", "", "10", ""}));
  // The labels stored are the program's own; their value comes from the tariffs.
  EXPECT_EQ(plan->nouveauStock[1], (StockTimbres::Ligne{"1,05", "", "3", "20g economique"}));
  EXPECT_EQ(plan->nouveauStock[2], (StockTimbres::Ligne{"1,52", "", "2", "20g prioritaire"}));
  EXPECT_EQ(plan->nouveauStock[3], (StockTimbres::Ligne{"3,47", "", "1", "20g services plus"}));
  EXPECT_EQ(plan->nouveauStock[4], (StockTimbres::Ligne{"", "2,80", "4", ""}));
  ASSERT_EQ(plan->refusees.size(), 1u);
  EXPECT_EQ(plan->refusees[0].numero, 7);
  EXPECT_EQ(plan->refusees[0].raison, "validité permanente inconnue : « 20g prioritaire (gris) »");

  // Other usual words for the same columns.
  for (const char* entete : {"Montant;Qtte;V.P.", "prix;Nombre;validité permanente",
                             "Euros;Quantités;Valeur_Permanente", "€;qté;vp"}) {
    SCOPED_TRACE(entete);
    const Resultat<PlanImport> autre =
        StockCsv::Lire(std::string(entete) + "\n0,53;10;\n", dossier->stock(), dossier->tarifs());
    ASSERT_TRUE(autre) << autre.erreur().message;
    EXPECT_EQ(autre->nouveauStock, (std::vector<StockTimbres::Ligne>{{"0,53", "", "10", ""}}));
  }
}

TEST_F(StockCsvTest, FichierQuiNEstPasOrdinaireOuTropGrandRefuse)
{
  auto dossier = ouvrir();
  // The three cases are a directory with a .csv name, a file one byte past TailleMaximum and a
  // path that does not exist. LireFichier refuses each one and names the path in its message.
  fs::create_directory(donnees / "dossier.csv");
  const fs::path grand = donnees.ecrire("grand.csv", "euros;francs;quantite;valeur_permanente\r\n");
  fs::resize_file(grand, StockCsv::TailleMaximum + 1);
  for (const fs::path& chemin : {donnees / "dossier.csv", grand, donnees / "absent.csv"}) {
    SCOPED_TRACE(chemin.string());
    const Resultat<PlanImport> plan =
        StockCsv::LireFichier(chemin, dossier->stock(), dossier->tarifs());
    ASSERT_FALSE(plan);
    EXPECT_NE(plan.erreur().message.find(chemin.string()), std::string::npos);
  }
}

} // namespace
} // namespace oblitrix
