// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/DossierTemporaire.h"
#include "support/ExecutionCli.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using oblitrix::test::DossierTemporaire;
using oblitrix::test::ExecutionCli;
using oblitrix::test::lireFichier;

const std::string StockDuProgramme = "0.53\r\n\r\n10\r\n\r\n"
                                     "\r\n2.80\r\n4\r\n\r\n"
                                     "[20PF]\r\n\r\n5\r\n20g prioritaire\r\n";

// The CSV a spreadsheet would produce: a UTF-8 byte order mark, semicolons, decimal commas and
// CRLF. The permanent row carries 1,52 in the euros column. Since importing it gives
// StockDuProgramme, that row is stored in its bracketed form, not as 1,52.
const std::string CsvCalc = "\xEF\xBB\xBF"
                            "euros;francs;quantite;valeur_permanente\r\n"
                            "0,53;;10;\r\n"
                            ";2,80;4;\r\n"
                            "1,52;;5;20g prioritaire\r\n";

// The same stock as a script might write it: commas, no byte order mark, LF endings, and a quoted
// field keeping a decimal comma inside a comma-separated line. It also has a point in the francs
// column and a permanent row with no amount.
const std::string CsvScript = "euros,francs,quantite,valeur_permanente\n"
                              "\"0,53\",,10,\n"
                              ",2.80,4,\n"
                              ",,5,20g prioritaire\n";

class CommandeImporterTest : public ::testing::Test
{
protected:
  // Both folders get the test tariffs. "dossier" is the export source and the subject of the
  // refusal cases, while "autre" is a second folder to import into.
  CommandeImporterTest()
  {
    dossier.copierTarifsDEssai();
    autre.copierTarifsDEssai();
  }

  // The function is static because the folder is passed in, so either folder of the fixture can be
  // targeted. An empty entree gives the program no answer on standard input.
  static ExecutionCli executer(const DossierTemporaire& donnees, std::vector<std::string> arguments,
                               const std::string& entree = {})
  {
    arguments.insert(arguments.begin(), {"--donnees", donnees.chemin().string()});
    oblitrix::test::LancementCli lancement;
    lancement.arguments = std::move(arguments);
    lancement.entree = entree;
    return oblitrix::test::executerCli(lancement);
  }

  DossierTemporaire dossier;
  DossierTemporaire autre;
};

TEST_F(CommandeImporterTest, ExportPuisImportDansUnAutreDossierDonneLeMemeFichier)
{
  dossier.ecrire("timbres.txt", StockDuProgramme);

  const ExecutionCli exporte = executer(dossier, {"stock", "--csv"});
  ASSERT_EQ(exporte.statut, 0) << exporte.erreurs;
  // The export is the spreadsheet CSV minus its first three bytes, the byte order mark. The export
  // does not write one, but the import in CalcEtScriptDonnentLeMemeStock accepts it.
  EXPECT_EQ(exporte.sortie, CsvCalc.substr(3));

  const auto csv = autre.ecrire("stock.csv", exporte.sortie);
  const ExecutionCli importe = executer(autre, {"importer", csv.string(), "--oui"});
  ASSERT_EQ(importe.statut, 0) << importe.erreurs;
  // Worked value: 0,53 × 10 = 5,30 €, 5 × 1,52 = 7,60 €, and 4 × 2,80 F = 11,20 F ≈ 1,71 € at
  // 6,55957 F per euro. That gives 14,61 €, which is 95,82 F.
  EXPECT_EQ(importe.sortie,
            "Colonnes du fichier : « euros » → valeur en euros ; « francs » → valeur en francs "
            "; « quantite » → quantité ; « valeur_permanente » → valeur permanente.\n"
            "ligne 2 : ajoutée : 0,53 € × 10\n"
            "ligne 3 : ajoutée : 2,80 F × 4\n"
            "ligne 4 : ajoutée : 20g prioritaire × 5\n"
            "ajoutées : 3, remplacées : 0, inchangées : 0, retirées : 0, refusées : 0.\n"
            "Stock importé. Valeur du stock : 14,61 € / 95,82 F\n");
  // The round trip ends byte for byte on the file the first folder started from.
  EXPECT_EQ(lireFichier(autre / "timbres.txt"), StockDuProgramme);
}

TEST_F(CommandeImporterTest, CalcEtScriptDonnentLeMemeStock)
{
  // Each CSV is imported into a fresh folder with no stock file. Both must produce the very same
  // bytes.
  for (const std::string& csv : {CsvCalc, CsvScript}) {
    DossierTemporaire donnees;
    donnees.copierTarifsDEssai();
    const auto chemin = donnees.ecrire("stock.csv", csv);
    const ExecutionCli e = executer(donnees, {"importer", chemin.string(), "--oui"});
    ASSERT_EQ(e.statut, 0) << e.erreurs;
    EXPECT_EQ(lireFichier(donnees / "timbres.txt"), StockDuProgramme);
  }
}

// Whatever stops an import, the stock file stays byte for byte as it was.
TEST_F(CommandeImporterTest, RienNEstEcritSansAccordNiAvecDesLignesRefusees)
{
  // An existing 1.00 € × 5 stock whose bytes every refused import must leave intact.
  const std::string octets = "1.00\r\n\r\n5\r\n\r\n";
  dossier.ecrire("timbres.txt", octets);
  const auto bon = dossier.ecrire("bon.csv", CsvCalc);
  // Row 2 is valid, but rows 3 and 4 are refused. Without --ignorer-refus even the valid row is
  // not written.
  const auto mauvais = dossier.ecrire("mauvais.csv", "euros;francs;quantite;valeur_permanente\r\n"
                                                     "0,53;;10;\r\n"
                                                     "0,53;;-1;\r\n"
                                                     "1,20;;2;20g vert pale\r\n");
  // Its header names no stock column, so the file is refused from its first line.
  const auto pasUnStock = dossier.ecrire("notes.csv", "nom;prix\r\nfoo;1\r\n");
  // The only data row is refused. Even with --ignorer-refus there is then nothing left to import,
  // which is refused too.
  const auto rienDImportable =
      dossier.ecrire("refus.csv", "euros;francs;quantite;valeur_permanente\r\nabc;;1;\r\n");
  const struct
  {
    const char* nom;
    std::vector<std::string> arguments;
    int statut;
    const char* erreur;
    // An empty erreur or sortie is found in any string, so "" means that stream is not checked.
    const char* sortie;
  } cas[] = {
      {"SansOuiHorsTerminal", {"importer", bon.string()}, 2, "--oui", "ajoutées : 3"},
      {"LignesRefusees",
       {"importer", mauvais.string(), "--oui"},
       1,
       "--ignorer-refus",
       "ligne 3 : refusée : quantité négative : « -1 »\n"
       "ligne 4 : refusée : validité permanente inconnue : « 20g vert pale »\n"},
      {"PasUnStock", {"importer", pasUnStock.string(), "--oui"}, 1, "première ligne", ""},
      {"RienDImportable",
       {"importer", rienDImportable.string(), "--oui", "--ignorer-refus"},
       1,
       "Aucune ligne",
       "ligne 2 : refusée"},
      {"FichierAbsent",
       {"importer", (dossier / "absent.csv").string(), "--oui"},
       1,
       "absent.csv",
       ""},
      {"Dossier", {"importer", dossier.chemin().string(), "--oui"}, 1, "fichier ordinaire", ""},
      {"SansFichier", {"importer", "--oui"}, 2, "", ""},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    const ExecutionCli e = executer(dossier, c.arguments);
    EXPECT_EQ(e.statut, c.statut) << e.erreurs;
    EXPECT_NE(e.erreurs.find(c.erreur), std::string::npos) << e.erreurs;
    EXPECT_NE(e.sortie.find(c.sortie), std::string::npos) << e.sortie;
    // After every case the stock is unchanged, and no journal record has been created.
    EXPECT_EQ(lireFichier(dossier / "timbres.txt"), octets);
    EXPECT_FALSE(std::filesystem::exists(dossier / "journal.csv"));
  }
}

TEST_F(CommandeImporterTest, IgnorerRefusImporteLesAutresLignes)
{
  // The row 1,00 € × 5 exists, so a CSV row with the same value replaces its quantity instead of
  // adding a row.
  dossier.ecrire("timbres.txt", "1.00\r\n\r\n5\r\n\r\n");
  const auto csv = dossier.ecrire("stock.csv", "euros;francs;quantite;valeur_permanente\r\n"
                                               "1,00;;7;\r\n"
                                               "x;;1;\r\n"
                                               "0,20;;3;\r\n");
  const ExecutionCli e = executer(dossier, {"importer", csv.string(), "--oui", "--ignorer-refus"});
  ASSERT_EQ(e.statut, 0) << e.erreurs;
  EXPECT_EQ(e.sortie, "Colonnes du fichier : « euros » → valeur en euros ; « francs » → valeur "
                      "en francs ; « quantite » → quantité ; « valeur_permanente » → valeur "
                      "permanente.\n"
                      "ligne 2 : remplacée : 1,00 € × 5 devient 1,00 € × 7\n"
                      "ligne 3 : refusée : montant en euros qui n'est pas un nombre : « x »\n"
                      "ligne 4 : ajoutée : 0,20 € × 3\n"
                      "ajoutées : 1, remplacées : 1, inchangées : 0, retirées : 0, refusées : 1.\n"
                      "Stock importé. Valeur du stock : 7,60 € / 49,85 F\n");
  // The refused "x" row is skipped. The 1,00 € row keeps its place with 7, and the new 0,20 € row
  // is appended. Value: 7 × 1,00 + 3 × 0,20 = 7,60 €.
  EXPECT_EQ(lireFichier(dossier / "timbres.txt"), "1.00\r\n\r\n7\r\n\r\n0.20\r\n\r\n3\r\n\r\n");
  // One import record: the 1,00 € row from 5 to 7, the 0,20 € row from 0 to 3.
  const ExecutionCli journal = executer(dossier, {"journal"});
  ASSERT_EQ(journal.statut, 0) << journal.erreurs;
  EXPECT_NE(journal.sortie.find("import"), std::string::npos) << journal.sortie;
  const std::string lignes = lireFichier(dossier / "journal.csv");
  EXPECT_NE(lignes.find(",import,"), std::string::npos) << lignes;
  EXPECT_NE(lignes.find(",5,7,"), std::string::npos) << lignes;
  EXPECT_NE(lignes.find(",0,3,"), std::string::npos) << lignes;
}

TEST_F(CommandeImporterTest, CsvEtJsonEnsembleRefuses)
{
  const ExecutionCli e = executer(dossier, {"stock", "--csv", "--json"});
  // --csv and --json together are a usage error, status 2, with nothing written on standard
  // output.
  EXPECT_EQ(e.statut, 2);
  EXPECT_EQ(e.sortie, "");
}

} // namespace
