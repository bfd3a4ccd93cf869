// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/DossierTemporaire.h"
#include "support/ExecutionCli.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using oblitrix::test::DossierTemporaire;
using oblitrix::test::ExecutionCli;
using oblitrix::test::lireFichier;

// 1,00 € ×2, 0,50 € ×3, 0,20 € ×5: a 50 g letter (1,45 €) takes one 1,00 € and three 0,20 €.
constexpr const char* Stock = "1.00\r\n\r\n2\r\n\r\n0.50\r\n\r\n3\r\n\r\n0.20\r\n\r\n5\r\n\r\n";

// Each test gets a fresh temporary folder with a small data set. It holds a letter grid with rows
// for 20 g at 1,40 and 50 g at 1,45, one-row grids for the other tariff files, a one-line
// destination list and the Stock file. The runs here name no country, so only the France column of
// the letter grid is used.
class CommandesJournalTest : public ::testing::Test
{
protected:
  // The dossier member is built before this body runs, so its folder exists when the files are
  // written.
  CommandesJournalTest()
  {
    // The heading line that opens every tariff file.
    const std::string date = "Tarifs d'essai\r\n";
    dossier.ecrire("lrapide.txt", date + "Poids\tFrance\tZone A\tZone B\tOM1\tOM2\tSuivie\r\n"
                                         "20\t1,40\t2\t2\t2\t2\t2\r\n"
                                         "50\t1,45\t3\t3\t3\t3\t3\r\n");
    for (const char* nom : {"leco.txt", "lverte.txt", "crapide.txt", "ceco.txt"}) {
      dossier.ecrire(nom, date + "Poids\tFrance\r\n20\t1,00\r\n");
    }
    dossier.ecrire("Destinations.txt", "Allemagne\tA\tA\tA\tA\r\n");
    // The stock file is written as the exact Stock text, so tests can compare it byte for byte
    // after an undo.
    dossier.ecrire("timbres.txt", Stock);
  }

  ExecutionCli executer(std::vector<std::string> arguments)
  {
    // Every command is pointed at the fixture folder. The caller's list is a copy, so prepending
    // leaves it unchanged.
    arguments.insert(arguments.begin(), {"--donnees", dossier.chemin().string()});
    return oblitrix::test::executerCli(arguments);
  }

  // Runs the journal command in JSON form, with any extra options behind it.
  nlohmann::json journalJson(std::vector<std::string> arguments = {})
  {
    arguments.insert(arguments.begin(), {"journal", "--json"});
    const ExecutionCli e = executer(arguments);
    // A failed status is reported but does not stop the test; the parse below decides what the
    // caller gets.
    EXPECT_EQ(e.statut, 0) << e.erreurs;
    // With exceptions turned off, output that is not JSON gives a discarded value instead of
    // throwing, so the caller's size checks fail without aborting the test.
    return nlohmann::json::parse(e.sortie, nullptr, false);
  }

  DossierTemporaire dossier;
};

TEST_F(CommandesJournalTest, DiminutionJournaleePuisAnnuleeRendLeFichierALOctetPres)
{
  // A 50 g domestic letter costs 1,45. With --diminuer, the stamps chosen for it are taken out of
  // timbres.txt and a journal entry records it.
  const ExecutionCli diminution = executer({"solutions", "--poids", "50", "--diminuer"});
  ASSERT_EQ(diminution.statut, 0) << diminution.erreurs;
  const std::string diminue = lireFichier(dossier / "timbres.txt");
  // The decremented file is kept to check later that a refused undo leaves it untouched.
  ASSERT_NE(diminue, Stock);

  const nlohmann::json journal = journalJson();
  ASSERT_EQ(journal.size(), 1u) << journal.dump();
  EXPECT_EQ(journal[0]["nature"], "diminution");
  EXPECT_EQ(journal[0]["envoi"]["format"], "Lettre");
  EXPECT_EQ(journal[0]["envoi"]["destination"], "France");
  EXPECT_EQ(journal[0]["envoi"]["service"], "Rapide");
  EXPECT_EQ(journal[0]["envoi"]["poids"], 50.0);
  EXPECT_EQ(journal[0]["envoi"]["prix_num"], 1.45);
  EXPECT_EQ(journal[0]["envoi"]["prix"], "1,45");
  const nlohmann::json lignes = journal[0]["lignes"];
  ASSERT_EQ(lignes.size(), 2u);
  EXPECT_EQ(lignes[0]["ligne"], 1);
  EXPECT_EQ(lignes[0]["euros_num"], 1.0);
  EXPECT_EQ(lignes[0]["euros"], "1.00");
  // Quantities are JSON integers, not floating numbers.
  EXPECT_TRUE(lignes[0]["avant"].is_number_integer());
  EXPECT_EQ(lignes[0]["avant"], 2);
  EXPECT_EQ(lignes[0]["apres"], 1);
  EXPECT_EQ(lignes[1]["ligne"], 3);
  EXPECT_EQ(lignes[1]["avant"], 5);
  EXPECT_EQ(lignes[1]["apres"], 2);

  // Without a terminal to answer and without --oui, nothing is put back.
  const ExecutionCli sansReponse = executer({"annuler"});
  // The expected result is status 2, with the question and the --oui hint on standard error, and
  // the stock file unchanged.
  EXPECT_EQ(sansReponse.statut, 2);
  EXPECT_NE(sansReponse.erreurs.find("Remettre dans le stock les timbres de la diminution du"),
            std::string::npos)
      << sansReponse.erreurs;
  EXPECT_NE(sansReponse.erreurs.find("1 × 1,00 €, 3 × 0,20 €"), std::string::npos);
  EXPECT_NE(sansReponse.erreurs.find("--oui"), std::string::npos);
  EXPECT_EQ(lireFichier(dossier / "timbres.txt"), diminue);

  // With --oui, the stamps go back and the file matches Stock byte for byte. The value shown is 2
  // × 1,00 + 3 × 0,50 + 5 × 0,20 = 4,50 €, and 4,50 × 6,55957 ≈ 29,52 F.
  const ExecutionCli annulation = executer({"annuler", "--oui"});
  ASSERT_EQ(annulation.statut, 0) << annulation.erreurs;
  EXPECT_EQ(annulation.sortie, "Timbres remis dans le stock : 1 × 1,00 €, 3 × 0,20 €\n"
                               "Valeur du stock : 4,50 € / 29,52 F\n");
  EXPECT_EQ(lireFichier(dossier / "timbres.txt"), Stock);

  const nlohmann::json apres = journalJson();
  // The undo is itself journaled, and its annule holds the number of the entry it undid, here 1.
  ASSERT_EQ(apres.size(), 2u);
  EXPECT_EQ(apres[1]["nature"], "annulation");
  EXPECT_EQ(apres[1]["annule"], 1);

  // Once its decrement is undone, no decrement is left to undo: status 2, and the stock stays as
  // restored.
  const ExecutionCli encore = executer({"annuler", "--oui"});
  EXPECT_EQ(encore.statut, 2);
  EXPECT_EQ(encore.erreurs, "Aucune diminution du stock à annuler.\n");
  EXPECT_EQ(lireFichier(dossier / "timbres.txt"), Stock);
}

// On a terminal the command asks, and only "o" puts the stamps back. The terminal is the one
// script(1) gives the command, fed with the answer.
TEST_F(CommandesJournalTest, QuestionPoseeSurUnTerminal)
{
  // The terminal comes from script(1) at this path; without it, the test is skipped.
  if (!fs::exists("/usr/bin/script")) {
    GTEST_SKIP() << "script(1) absent";
  }
  ASSERT_EQ(executer({"solutions", "--poids", "50", "--diminuer"}).statut, 0);
  const std::string diminue = lireFichier(dossier / "timbres.txt");
  const auto repondre = [this](const char* reponse) {
    // script runs the command on a pseudo-terminal of its own. -q keeps its banners out, -e
    // returns the command's exit status and -c names the command. /dev/null takes the typescript,
    // and what the terminal shows goes to terminal.txt. The pipe is opened for writing, so the
    // answer is fed to that terminal.
    const std::string commande = "/usr/bin/script -qec '" + std::string(OBLITRIX_CLI) +
                                 " --donnees " + dossier.chemin().string() +
                                 " annuler' /dev/null > " + (dossier / "terminal.txt").string();
    FILE* terminal = ::popen(commande.c_str(), "w");
    EXPECT_NE(terminal, nullptr);
    if (terminal == nullptr) {
      return -1;
    }
    std::fputs(reponse, terminal);
    // pclose waits for script to end and gives its wait status; -1 stands for a run that did not
    // exit normally.
    const int statut = ::pclose(terminal);
    return WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
  };

  // Any answer but "o" refuses. The test expects status 2, the (o/N) prompt shown on the terminal
  // and the stock left as decremented.
  EXPECT_EQ(repondre("n\n"), 2);
  EXPECT_NE(lireFichier(dossier / "terminal.txt").find("(o/N)"), std::string::npos);
  EXPECT_EQ(lireFichier(dossier / "timbres.txt"), diminue);

  EXPECT_EQ(repondre("o\n"), 0);
  EXPECT_NE(lireFichier(dossier / "terminal.txt").find("Timbres remis dans le stock"),
            std::string::npos)
      << lireFichier(dossier / "terminal.txt");
  EXPECT_EQ(lireFichier(dossier / "timbres.txt"), Stock);
}

// A stock changed since the decrement is not undone: the command says which row and why.
TEST_F(CommandesJournalTest, AnnulationRefuseeQuandLeStockAChange)
{
  // This decrement leaves the 0,20 € entry at 2.
  ASSERT_EQ(executer({"solutions", "--poids", "50", "--diminuer"}).statut, 0);
  // Someone used one more 0,20 € stamp, by hand.
  dossier.ecrire("timbres.txt", "1.00\r\n\r\n1\r\n\r\n0.50\r\n\r\n3\r\n\r\n0.20\r\n\r\n1\r\n\r\n");
  // The journal is read after the hand edit and before the undo, so the check below proves the
  // refusal adds no entry.
  const std::string journal = lireFichier(dossier / "journal.csv");

  const ExecutionCli refus = executer({"annuler", "--oui"});

  EXPECT_EQ(refus.statut, 2);
  // The refusal names the changed entry by its line, with the quantity the decrement left (2) and
  // the one found (1). Neither the stock nor the journal may change.
  EXPECT_NE(refus.erreurs.find("ne peut pas être annulée : la quantité de 0,20 € (ligne 3) est "
                               "passée de 2 à 1"),
            std::string::npos)
      << refus.erreurs;
  EXPECT_EQ(lireFichier(dossier / "timbres.txt"),
            "1.00\r\n\r\n1\r\n\r\n0.50\r\n\r\n3\r\n\r\n0.20\r\n\r\n1\r\n\r\n");
  EXPECT_EQ(lireFichier(dossier / "journal.csv"), journal);
}

// An import replaces the stock whole; its undo gives back the very file it replaced, and what was
// done before the import can still be undone after.
TEST_F(CommandesJournalTest, ImportAnnuleRendLeStockALOctetPres)
{
  // The decrement comes first, so the import has an earlier change that must still be undoable
  // afterwards.
  ASSERT_EQ(executer({"solutions", "--poids", "50", "--diminuer"}).statut, 0);
  const std::string diminue = lireFichier(dossier / "timbres.txt");
  // The CSV uses a semicolon and decimal commas. The stock is rewritten in its own format, in the
  // CSV's order.
  const fs::path csv = dossier.ecrire("stock.csv", "euros;quantite\n0,50;7\n2,00;1\n");
  const ExecutionCli import = executer({"importer", csv.string(), "--oui"});
  ASSERT_EQ(import.statut, 0) << import.erreurs;
  ASSERT_EQ(lireFichier(dossier / "timbres.txt"), "0.50\r\n\r\n7\r\n\r\n2.00\r\n\r\n1\r\n\r\n");
  // The replaced file is kept beside the stock, byte for byte as the decrement left it.
  EXPECT_EQ(lireFichier(dossier / "timbres.txt.avant-import"), diminue);

  const ExecutionCli sansReponse = executer({"annuler", "--import"});
  EXPECT_EQ(sansReponse.statut, 2);
  EXPECT_NE(sansReponse.erreurs.find("Remettre le stock tel qu'il était avant l'import du"),
            std::string::npos)
      << sansReponse.erreurs;
  // The question gives each value's quantity now and after the undo, measured against the
  // decremented stock. 0,50 € goes 7 → 3, the imported 2,00 € goes to 0, and the 1,00 € and 0,20 €
  // entries go back to 1 and 2.
  EXPECT_NE(sansReponse.erreurs.find("0,50 € : 7 → 3, 2,00 € : 1 → 0, 1,00 € : 0 → 1, "
                                     "0,20 € : 0 → 2."),
            std::string::npos)
      << sansReponse.erreurs;

  const ExecutionCli annulation = executer({"annuler", "--import", "--oui"});
  ASSERT_EQ(annulation.statut, 0) << annulation.erreurs;
  // The restored stock is worth 1 × 1,00 + 3 × 0,50 + 2 × 0,20 = 2,90 €, and the kept copy is then
  // removed.
  EXPECT_NE(
      annulation.sortie.find("annulé : le stock d'avant est remis.\nValeur du stock : 2,90 €"),
      std::string::npos)
      << annulation.sortie;
  EXPECT_EQ(lireFichier(dossier / "timbres.txt"), diminue);
  EXPECT_FALSE(fs::exists(dossier / "timbres.txt.avant-import"));
  const nlohmann::json journal = journalJson();
  // The journal now has three entries: the decrement, the import and the import's undo, whose
  // annule points to the import's numero.
  ASSERT_EQ(journal.size(), 3u) << journal.dump();
  EXPECT_EQ(journal[1]["nature"], "import");
  EXPECT_EQ(journal[2]["nature"], "annulation-import");
  EXPECT_EQ(journal[2]["annule"], journal[1]["numero"]);

  const ExecutionCli encore = executer({"annuler", "--import", "--oui"});
  EXPECT_EQ(encore.statut, 2);
  EXPECT_NE(encore.erreurs.find("déjà annulé"), std::string::npos) << encore.erreurs;

  // The import and its undo do not block the older decrement: a plain undo still finds it and
  // gives back Stock.
  ASSERT_EQ(executer({"annuler", "--oui"}).statut, 0);
  EXPECT_EQ(lireFichier(dossier / "timbres.txt"), Stock);
}

// An import is undone only while nothing changed the stock since, and never from a copy that is
// gone: the refusal says why, and neither the stock nor the journal moves.
TEST_F(CommandesJournalTest, ImportNonAnnulableQuandLeStockAChange)
{
  struct Cas
  {
    const char* nom;
    const char* avantAnnulation; // "" none, "diminuer", "modifier", "copie"
    const char* attendu;
  };
  // Each case sets what happens between the import and the undo, and its refusal is matched as a
  // substring.
  const Cas cas[] = {
      {"sans import", "", "Aucun import du stock à annuler."},
      {"diminution depuis", "diminuer",
       "ne peut plus être annulé : le stock a changé depuis "
       "(une diminution le "},
      {"fichier modifié ailleurs", "modifier", "le stock a changé depuis"},
      {"copie disparue", "copie", "le stock d'avant l'import n'a pas été gardé"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The folder is shared by all cases, so the stock and journal are reset at the start of each
    // one.
    dossier.ecrire("timbres.txt", Stock);
    fs::remove(dossier / "journal.csv");
    if (std::string(c.nom) != "sans import") {
      const fs::path csv = dossier.ecrire("stock.csv", "euros;quantite\n0,50;7\n0,20;9\n");
      ASSERT_EQ(executer({"importer", csv.string(), "--oui"}).statut, 0);
    }
    const std::string quoi = c.avantAnnulation;
    if (quoi == "diminuer") {
      // A 20 g decrement after the import, which is journaled.
      ASSERT_EQ(executer({"solutions", "--poids", "20", "--diminuer"}).statut, 0);
    } else if (quoi == "modifier") {
      // The file is rewritten outside the program with one 0,20 € stamp fewer than imported, so no
      // journal entry records the change.
      dossier.ecrire("timbres.txt", "0.50\r\n\r\n7\r\n\r\n0.20\r\n\r\n8\r\n\r\n");
    } else if (quoi == "copie") {
      fs::remove(dossier / "timbres.txt.avant-import");
    }
    // Snapshots are taken just before the undo. A missing journal counts as empty, so the sans
    // import case compares too.
    const std::string stock = lireFichier(dossier / "timbres.txt");
    const std::string journal =
        fs::exists(dossier / "journal.csv") ? lireFichier(dossier / "journal.csv") : "";

    const ExecutionCli refus = executer({"annuler", "--import", "--oui"});

    EXPECT_EQ(refus.statut, 2);
    EXPECT_NE(refus.erreurs.find(c.attendu), std::string::npos) << refus.erreurs;
    EXPECT_EQ(lireFichier(dossier / "timbres.txt"), stock);
    EXPECT_EQ(fs::exists(dossier / "journal.csv") ? lireFichier(dossier / "journal.csv") : "",
              journal);
  }
}

TEST_F(CommandesJournalTest, JournalDepuisUneDateEtLigneTronqueeIgnoree)
{
  // A hand-written journal with its header and three records. Complete records end with the fin
  // field; the third stops midway and must be skipped, leaving 2.
  dossier.ecrire("journal.csv",
                 "numero,date,nature,annule,format,destination,service,poids,prix,lignes,ligne,"
                 "euros,francs,libelle,avant,apres,fin\n"
                 "1,2026-11-30T18:00:00,modification,,,,,,,1,2,0.50,,,2,3,fin\n"
                 "2,2026-12-01T09:15:00,diminution,,Colis,Allemagne,Économique R2,1250,23.40,1,"
                 "1,,2.80,,4,0,fin\n"
                 "3,2026-12-02T10:00:00,dimi");

  const nlohmann::json tout = journalJson();
  ASSERT_EQ(tout.size(), 2u);
  // --depuis keeps the records dated on or after the given day; here only record 2 remains.
  const nlohmann::json decembre = journalJson({"--depuis", "2026-12-01"});
  ASSERT_EQ(decembre.size(), 1u);
  EXPECT_EQ(decembre[0]["numero"], 2);
  // Record 2 has an empty euros field and 2.80 in francs, so the francs appear as both a string
  // and a number, while euros_num is null.
  EXPECT_EQ(decembre[0]["lignes"][0]["francs"], "2.80");
  EXPECT_EQ(decembre[0]["lignes"][0]["francs_num"], 2.8);
  EXPECT_TRUE(decembre[0]["lignes"][0]["euros_num"].is_null());

  // The text form rewrites the timestamp as day/month/year with its hour. The price is shown with
  // a comma, and the stock line in francs with its quantities before and after.
  const ExecutionCli texte = executer({"journal", "--depuis", "2026-12-01"});
  EXPECT_EQ(texte.statut, 0);
  EXPECT_EQ(texte.sortie, "2\t01/12/2026 à 09:15\tdiminution\tColis Allemagne Économique R2 1250 g "
                          "à 23,40 €\n"
                          "\tligne 1\t2,80 F\t4 → 0\n");

  // Month 13, a slash form and a one-digit day are all refused, with status 2 and an error naming
  // --depuis.
  for (const char* invalide : {"2026-13-01", "01/12/2026", "2026-12-1"}) {
    const ExecutionCli refus = executer({"journal", "--depuis", invalide});
    EXPECT_EQ(refus.statut, 2) << invalide;
    EXPECT_NE(refus.erreurs.find("--depuis"), std::string::npos);
  }
}

// A journal that cannot be written never stops the decrement: the stock is saved, the user told.
TEST_F(CommandesJournalTest, JournalImpossibleSignaleSansBloquerLaDiminution)
{
  // A directory in the journal's place makes the journal unwritable, while the stock file stays
  // writable.
  fs::create_directory(dossier / "journal.csv");

  const ExecutionCli e = executer({"solutions", "--poids", "50", "--diminuer"});

  // The decrement still succeeds with status 0 and a warning on standard error. The stock keeps
  // its new quantities: 1,00 € at 1 and 0,20 € at 2.
  EXPECT_EQ(e.statut, 0);
  EXPECT_NE(e.erreurs.find("le journal du stock n'a pas pu être complété"), std::string::npos)
      << e.erreurs;
  EXPECT_EQ(lireFichier(dossier / "timbres.txt"),
            "1.00\r\n\r\n1\r\n\r\n0.50\r\n\r\n3\r\n\r\n0.20\r\n\r\n2\r\n\r\n");
}

} // namespace
