// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/DossierTemporaire.h"
#include "support/ExecutionCli.h"
#include "support/ExecutionEnProcessus.h"
#include "support/LocaleFrancaise.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace oblitrix {
namespace {

using test::DossierTemporaire;
using test::executerCli;
using test::executerEnProcessus;
using test::ExecutionCli;

// The prices below are those of the test tariffs, which stay put when the shipped ones change.
std::vector<std::string> surLesTarifsDEssai(std::vector<std::string> arguments)
{
  // The test folder goes in front of the command name, so each case's arguments keep their order
  // behind it. The vector is taken by value, so the caller's list is not touched.
  arguments.insert(arguments.begin(), {"--donnees", test::dossierTarifsDEssai().string()});
  return arguments;
}

// One priced run: the arguments after the data folder and the exact text expected on standard
// output. nom becomes the test name through the lambda given to INSTANTIATE_TEST_SUITE_P, so it
// must be unique in the suite and hold only letters, digits or underscores, as GoogleTest
// requires.
struct CasTarif
{
  const char* nom;
  std::vector<std::string> arguments;
  std::string sortie;
};

class TarifSurLesTarifsDEssai : public ::testing::TestWithParam<CasTarif>
{
};

TEST_P(TarifSurLesTarifsDEssai, AfficheLePrix)
{
  // Every case must exit with status 0 and write nothing on standard error. The error text is
  // streamed onto the status check, so a failure shows why the command stopped.
  const ExecutionCli r = executerEnProcessus(surLesTarifsDEssai(GetParam().arguments));
  EXPECT_EQ(r.statut, 0) << r.erreurs;
  // The output is compared whole, byte for byte: the decimal comma, the labels and the final
  // newline are all checked.
  EXPECT_EQ(r.sortie, GetParam().sortie);
  EXPECT_EQ(r.erreurs, "");
}

// Each expected text is one of two forms: a price followed by the maximum weight of its row, or
// "Prix : Inconnu" followed by a message line and a reason line. TropLourd shows the bound: 2001 g
// lies past the last row of 2000 g, so no row prices it. The Monaco and Andorre cases expect the
// domestic figures: 1,52 and 3,47 for 20 g letters and 9,59 for a 1000 g parcel. The lower-case
// "japon" must still match the listed country.
INSTANTIATE_TEST_SUITE_P(
    Cas, TarifSurLesTarifsDEssai,
    ::testing::Values(
        CasTarif{"LettreRapideDeVingtGrammes",
                 {"tarif"},
                 "Prix : 3,47\nPoids maximum possible : 20 grammes\n"},
        CasTarif{"PoidsEtVerte",
                 {"tarif", "--poids", "250", "--envoi", "verte"},
                 "Prix : 5,24\nPoids maximum possible : 250 grammes\n"},
        CasTarif{"EconomiqueRetiree",
                 {"tarif", "--envoi", "economique"},
                 "Prix : Inconnu\nAffranchissement économique impossible\nLa Poste ne vend plus "
                 "de lettre économique (Ecopli) depuis le 1er janvier 2023.\n"},
        CasTarif{"TropLourd",
                 {"tarif", "--poids", "2001"},
                 "Prix : Inconnu\nAffranchissement rapide impossible\nAu-delà de 2000 g, les "
                 "tarifs de ce service n'ont plus de prix.\n"},
        CasTarif{"SuivieInternationale",
                 {"tarif", "--pays", "Japon", "--envoi", "suivie"},
                 "Prix : 5,05\nPoids maximum possible : 20 grammes\n"},
        // The country comes after the family, as the list is clicked after the option.
        CasTarif{"PaysApresLaFamille",
                 {"tarif", "--pays", "Japon", "--destination", "france"},
                 "Prix : 2,25\nPoids maximum possible : 20 grammes\n"},
        CasTarif{"VerteALEtrangerEstLivre",
                 {"tarif", "--pays", "Japon", "--envoi", "verte"},
                 "Prix : Inconnu\nAffranchissement des livres impossible\nLa Poste n'envoie plus "
                 "de livres et brochures à l'étranger depuis le 1er juillet 2025.\n"},
        CasTarif{"VertePourMonacoAuPrixDeFrance",
                 {"tarif", "--pays", "Monaco", "--envoi", "verte"},
                 "Prix : 1,52\nPoids maximum possible : 20 grammes\n"},
        CasTarif{"ColisRecommandeOutreMer",
                 {"tarif", "--format", "colis", "--pays", "Guadeloupe", "--recommande", "2"},
                 "Prix : 16,42\nPoids maximum possible : 500 grammes\n"},
        CasTarif{"NomDePaysSansLaCasse",
                 {"tarif", "--pays", "japon", "--format", "colis"},
                 "Prix : 35,19\nPoids maximum possible : 500 grammes\n"},
        CasTarif{"LettreDeCentGrammes",
                 {"tarif", "--poids", "100"},
                 "Prix : 4,57\nPoids maximum possible : 100 grammes\n"},
        // Andorre and Monaco pay the domestic prices, letters and Colissimo alike.
        CasTarif{"AndorreAuPrixDeFrance",
                 {"tarif", "--format", "lettre", "--destination", "international", "--pays",
                  "Andorre", "--envoi", "rapide", "--poids", "20"},
                 "Prix : 3,47\nPoids maximum possible : 20 grammes\n"},
        CasTarif{"ColisPourMonacoAuPrixDeFrance",
                 {"tarif", "--format", "colis", "--pays", "Monaco", "--poids", "1000"},
                 "Prix : 9,59\nPoids maximum possible : 1000 grammes\n"},
        CasTarif{"ColisPourLeRoyaumeUniRefuse",
                 {"tarif", "--format", "colis", "--pays", "Royaume-Uni", "--poids", "500"},
                 "Prix : Inconnu\nAffranchissement impossible\nLes tarifs n'ont aucun prix vérifié "
                 "de ce service pour la destination « Royaume-Uni ».\n"},
        CasTarif{"LettreInternationaleDe250Grammes",
                 {"tarif", "--pays", "Japon", "--poids", "250"},
                 "Prix : 11,65\nPoids maximum possible : 250 grammes\n"}),
    [](const ::testing::TestParamInfo<CasTarif>& info) { return std::string(info.param.nom); });

// One refused run. It must give status 2 and nothing on standard output, and message must be found
// somewhere in standard error, so the wording around it may change without breaking the case.
struct CasRefus
{
  const char* nom;
  std::vector<std::string> arguments;
  std::string message; // part of what standard error says
};

class TarifRefuse : public ::testing::TestWithParam<CasRefus>
{
};

// Status 2 marks a refusal of what was asked, kept apart from the status 1 that the missing-data
// tests below expect.
TEST_P(TarifRefuse, SortAvecLeStatutDeuxEtUnMessage)
{
  const ExecutionCli r = executerEnProcessus(surLesTarifsDEssai(GetParam().arguments));
  EXPECT_EQ(r.statut, 2);
  EXPECT_EQ(r.sortie, "");
  // A substring search; on failure the full error text is printed.
  EXPECT_NE(r.erreurs.find(GetParam().message), std::string::npos) << r.erreurs;
}

// The refusals are of three kinds. One is a service not offered for the chosen format: verte,
// livre and suivie for a parcel. Another is a registered level asked for a letter, abroad or with
// economique. The last is an unknown value. Levels 3 and 6 differ: 3 is refused as a level that is
// not offered, 6 as a value the option does not know.
INSTANTIATE_TEST_SUITE_P(
    Cas, TarifRefuse,
    ::testing::Values(CasRefus{"VertePourUnColis",
                               {"tarif", "--format", "colis", "--envoi", "verte"},
                               "L'envoi « verte » n'est pas proposé pour un colis."},
                      CasRefus{"LivrePourUnColis",
                               {"tarif", "--format", "colis", "--envoi", "livre"},
                               "n'est pas proposé pour un colis"},
                      CasRefus{"SuiviePourUnColis",
                               {"tarif", "--format", "colis", "--envoi", "suivie"},
                               "n'est pas proposé pour un colis"},
                      CasRefus{"RecommandePourUneLettre",
                               {"tarif", "--recommande", "1"},
                               "Le recommandé n'est proposé que pour un colis"},
                      CasRefus{"RecommandeALEtranger",
                               {"tarif", "--format", "colis", "--destination", "international",
                                "--recommande", "1"},
                               "Le recommandé n'est proposé que pour un colis"},
                      CasRefus{"RecommandeEconomique",
                               {"tarif", "--format", "colis", "--envoi", "economique",
                                "--recommande", "1"},
                               "Le recommandé n'est proposé que pour un colis"},
                      CasRefus{"NiveauCache",
                               {"tarif", "--format", "colis", "--recommande", "3"},
                               "Le niveau de recommandé 3 n'est pas proposé"},
                      CasRefus{"NiveauHorsBornes",
                               {"tarif", "--format", "colis", "--recommande", "6"},
                               "Valeur « 6 » inconnue pour --recommande"},
                      CasRefus{"PaysInconnu",
                               {"tarif", "--pays", "Atlantide"},
                               "Le pays « Atlantide » n'est pas dans la liste des destinations"},
                      CasRefus{"FormatInconnu",
                               {"tarif", "--format", "carton"},
                               "Valeur « carton » inconnue pour --format"},
                      CasRefus{"FamilleInconnue",
                               {"tarif", "--destination", "mars"},
                               "Valeur « mars » inconnue pour --destination"},
                      CasRefus{"EnvoiInconnu",
                               {"tarif", "--envoi", "express"},
                               "Valeur « express » inconnue pour --envoi"}),
    [](const ::testing::TestParamInfo<CasRefus>& info) { return std::string(info.param.nom); });

// Each run's whole JSON object is compared to the expected one, so an added or missing key fails
// the case. nlohmann::json compares numbers by value across integer and floating types, so an
// expected 20 matches a written 20.0. An unknown price has null prix_num and poids_maximum_num and
// montant 0. ligne is 0 when no weight row fits, as at 5000 g; colonne and ligne are both 0 for an
// international letter with no country named.
TEST(TarifJson, DonneLeCalculEntier)
{
  const struct
  {
    std::vector<std::string> arguments;
    nlohmann::json attendu;
  } cas[] = {
      {{"tarif", "--json"},
       {{"prix", "3,47"},
        {"prix_num", 3.47},
        {"montant", 3.47},
        {"poids_maximum", "20 grammes"},
        {"poids_maximum_num", 20},
        {"message", ""},
        {"raison", ""},
        {"tableau", "GrilleLettreR"},
        {"colonne", 1},
        {"ligne", 1}}},
      {{"tarif", "--json", "--format", "colis", "--recommande", "2"},
       {{"prix", "9,89"},
        {"prix_num", 9.89},
        {"montant", 9.89},
        {"poids_maximum", "250 grammes"},
        {"poids_maximum_num", 250},
        {"message", ""},
        {"raison", ""},
        {"tableau", "GrilleColisR"},
        {"colonne", 8},
        {"ligne", 1}}},
      {{"tarif", "--json", "--poids", "5000"},
       {{"prix", "Inconnu"},
        {"prix_num", nullptr},
        {"montant", 0},
        {"poids_maximum", ""},
        {"poids_maximum_num", nullptr},
        {"message", "Affranchissement rapide impossible"},
        {"raison", "Au-delà de 2000 g, les tarifs de ce service n'ont plus de prix."},
        {"tableau", "GrilleLettreR"},
        {"colonne", 1},
        {"ligne", 0}}},
      {{"tarif", "--json", "--destination", "international", "--envoi", "suivie"},
       {{"prix", "Inconnu"},
        {"prix_num", nullptr},
        {"montant", 0},
        {"poids_maximum", ""},
        {"poids_maximum_num", nullptr},
        {"message", "Affranchissement impossible"},
        {"raison", "Choisissez la destination dans la liste."},
        {"tableau", "GrilleLettreR"},
        {"colonne", 0},
        {"ligne", 0}}},
  };
  // ASSERT_EQ leaves the test at the first failed run, before parse is handed output that may not
  // be JSON and would throw.
  for (const auto& c : cas) {
    const ExecutionCli r = executerEnProcessus(surLesTarifsDEssai(c.arguments));
    ASSERT_EQ(r.statut, 0) << r.erreurs;
    // The raw output is printed on a mismatch.
    EXPECT_EQ(nlohmann::json::parse(r.sortie), c.attendu) << r.sortie;
  }
}

// Under a French locale, as at a French desk: the numbers stay JSON numbers with a point, and
// the amounts are the cents shown.
TEST(TarifJson, NombresEcritsSansLaLocale)
{
  // Where the fr_FR.UTF-8 locale is not available, the test is skipped rather than failed.
  test::LocaleFrancaise francaise;
  if (!francaise.disponible()) {
    GTEST_SKIP() << "fr_FR.UTF-8 absente";
  }
  const ExecutionCli r = executerEnProcessus(
      surLesTarifsDEssai({"tarif", "--json", "--pays", "Japon", "--poids", "250"}));
  ASSERT_EQ(r.statut, 0) << r.erreurs;
  // This is searched in the raw text because a parsed value would hide how it was written. The
  // display price keeps its comma inside a string, while prix_num is a JSON number with a point,
  // and the two keys are written side by side in that order.
  EXPECT_NE(r.sortie.find(R"("prix":"11,65","prix_num":11.65,)"), std::string::npos) << r.sortie;
  // The maximum weight is written as a floating number even when whole: 250.0 for 250 g.
  EXPECT_NE(r.sortie.find(R"("poids_maximum_num":250.0,)"), std::string::npos) << r.sortie;
  // Parsing confirms the value is read back as a floating number, not an integer or a string.
  EXPECT_TRUE(nlohmann::json::parse(r.sortie)["prix_num"].is_number_float());
}

// One weight as a user may type it, paired with the plain grams the program should take it for. No
// price is written here: the plain weight's own output is the reference.
struct CasPoidsLu
{
  const char* nom;
  std::vector<std::string> options; // the item, before --poids
  std::string poids;                // as typed
  std::string commeLu;              // the plain grams it is read as
};

class PoidsLu : public ::testing::TestWithParam<CasPoidsLu>
{
};

// A weight written with its unit or its thousands gives the price of those grams, text and
// JSON alike, as the plain number would, and nothing on standard error.
TEST_P(PoidsLu, DonneLePrixDesGrammesEcrits)
{
  // Each case runs twice, as text and then as JSON, and both forms must match the plain weight's
  // output.
  for (const bool json : {false, true}) {
    std::vector<std::string> tape{"tarif"};
    tape.insert(tape.end(), GetParam().options.begin(), GetParam().options.end());
    // The copy is taken after the options and before --poids, so the two lists differ only in the
    // weight. For Kilo they end in --poids "1 kg" and --poids 1000.
    std::vector<std::string> lu = tape;
    tape.insert(tape.end(), {"--poids", GetParam().poids});
    lu.insert(lu.end(), {"--poids", GetParam().commeLu});
    if (json) {
      tape.push_back("--json");
      lu.push_back("--json");
    }
    const ExecutionCli r = executerEnProcessus(surLesTarifsDEssai(tape));
    // The reference run uses the same tariffs and options, so a price change in the test files
    // moves both sides alike.
    const ExecutionCli attendu = executerEnProcessus(surLesTarifsDEssai(lu));
    EXPECT_EQ(r.statut, 0) << r.erreurs;
    EXPECT_EQ(r.erreurs, "");
    EXPECT_EQ(attendu.erreurs, "");
    // Only standard output is compared between the two runs; both must leave standard error empty.
    EXPECT_EQ(r.sortie, attendu.sortie);
  }
}

// The options shared by the Kilo, KiloEtDemi and Milliers cases, which price a parcel.
const std::vector<std::string> colis{"--format", "colis"};

// The readings checked are these. A decimal comma becomes a point (20,5 → 20.5). Surrounding
// blanks and a g suffix are dropped. kg multiplies by 1000 (1,5 kg → 1500). A space may separate
// thousands (1 500 g → 1500).
INSTANTIATE_TEST_SUITE_P(Cas, PoidsLu,
                         ::testing::Values(CasPoidsLu{"Entier", {}, "100", "100"},
                                           CasPoidsLu{"Virgule", {}, "20,5", "20.5"},
                                           CasPoidsLu{"BlancsAutour", {}, " 100 ", "100"},
                                           CasPoidsLu{"Grammes", {}, "250g", "250"},
                                           CasPoidsLu{"Kilo", colis, "1 kg", "1000"},
                                           CasPoidsLu{"KiloEtDemi", colis, "1,5 kg", "1500"},
                                           CasPoidsLu{"Milliers", colis, "1 500 g", "1500"}),
                         [](const ::testing::TestParamInfo<CasPoidsLu>& info) {
                           return std::string(info.param.nom);
                         });

// The parcel of 1 kg costs the 1000 g price, not the 1 g one a prefix would give.
TEST(PoidsEcrit, UnKiloDeColisAuPrixDeMilleGrammes)
{
  // If "1 kg" were read as its leading number, this run would print the same text as the 1 g run
  // below.
  const ExecutionCli kilo =
      executerEnProcessus(surLesTarifsDEssai({"tarif", "--format", "colis", "--poids", "1 kg"}));
  const ExecutionCli un =
      executerEnProcessus(surLesTarifsDEssai({"tarif", "--format", "colis", "--poids", "1"}));
  ASSERT_EQ(kilo.statut, 0) << kilo.erreurs;
  EXPECT_NE(kilo.sortie, un.sortie);
  // The row line must name 1000 grams, the weight that 1 kg stands for.
  EXPECT_NE(kilo.sortie.find("Poids maximum possible : 1000 grammes"), std::string::npos)
      << kilo.sortie;
}

// What is no weight stops the command with status 2 and says why; nothing is priced.
TEST(PoidsEcrit, CeQuiNEstPasUnPoidsEstRefuse)
{
  // Each entry pairs a rejected text with the whole expected standard error. The malformed texts
  // share one hint that echoes the typed text between guillemets; they include an exponent, text
  // after the unit, a minus sign and two commas. Zero and a blank entry each get a message of
  // their own.
  const struct
  {
    std::string poids;
    std::string erreur;
  } cas[] = {
      {"1e3", "« 1e3 » n'est pas un poids : écrivez par exemple 250, 250 g, 1 500 g ou 1,5 kg.\n"},
      {"2 kg 300", "« 2 kg 300 » n'est pas un poids : écrivez par exemple 250, 250 g, 1 500 g ou "
                   "1,5 kg.\n"},
      {"-5", "« -5 » n'est pas un poids : écrivez par exemple 250, 250 g, 1 500 g ou 1,5 kg.\n"},
      {"\xef\xbc\x92\xef\xbc\x90", "« \xef\xbc\x92\xef\xbc\x90 » n'est pas un poids : écrivez "
                                   "par exemple 250, 250 g, 1 500 g ou 1,5 kg.\n"},
      {"1,5,5", "« 1,5,5 » n'est pas un poids : écrivez par exemple 250, 250 g, 1 500 g ou "
                "1,5 kg.\n"},
      {"0", "Le poids doit être plus grand que 0 g.\n"},
      {" ", "Indiquez le poids, par exemple 250 g ou 1,5 kg.\n"},
  };
  for (const auto& c : cas) {
    // Labels any failure with the weight being tried.
    SCOPED_TRACE(c.poids);
    // Both commands that take a weight must refuse it in the same way.
    for (const char* commande : {"tarif", "solutions"}) {
      const ExecutionCli r = executerEnProcessus(
          surLesTarifsDEssai({commande, "--format", "colis", "--poids", c.poids, "--json"}));
      EXPECT_EQ(r.statut, 2);
      EXPECT_EQ(r.sortie, "");
      EXPECT_EQ(r.erreurs, c.erreur);
    }
  }
}

// Status 1 marks data that cannot be loaded, kept apart from the status 2 of refused arguments.
// The first message names the missing file by its full path.
TEST(TarifDonnees, FichierManquantSortAvecLeStatutUn)
{
  DossierTemporaire dossier;
  dossier.copierTarifsDEssai();
  std::filesystem::remove(dossier / "ceco.txt");
  const ExecutionCli r = executerCli({"--donnees", dossier.chemin().string(), "tarif"});
  EXPECT_EQ(r.statut, 1);
  EXPECT_EQ(r.sortie, "");
  EXPECT_EQ(r.erreurs, "Le fichier " + (dossier / "ceco.txt").string() + " est introuvable\n");

  // Now Destinations.txt and ceco.txt are both missing, and --donnees comes after the command. The
  // check is only that Destinations.txt appears in the error text.
  std::filesystem::remove(dossier / "Destinations.txt");
  const ExecutionCli r2 = executerCli({"tarif", "--donnees", dossier.chemin().string()});
  EXPECT_EQ(r2.statut, 1);
  EXPECT_NE(r2.erreurs.find("Destinations.txt est introuvable"), std::string::npos);
}

TEST(TarifDonnees, LigneDeDestinationIncompleteAvertitSansArreter)
{
  DossierTemporaire dossier;
  dossier.copierTarifsDEssai();
  // The copied list is read so the bad line can be added at its end, with the CRLF endings the
  // other lines use.
  std::string destinations = test::lireFichier(dossier / "Destinations.txt");
  // The added line has two fields only.
  dossier.ecrire("Destinations.txt", destinations + "Incomplet\tA\r\n");
  const ExecutionCli r = executerEnProcessus({"--donnees", dossier.chemin().string(), "tarif"});
  // Loading goes on despite the line: the default 20 g letter keeps its 3,47 price, the run
  // succeeds, and standard error counts the skipped line.
  EXPECT_EQ(r.statut, 0);
  EXPECT_EQ(r.sortie, "Prix : 3,47\nPoids maximum possible : 20 grammes\n");
  EXPECT_NE(r.erreurs.find("1 ligne ignorée"), std::string::npos) << r.erreurs;
}

// --donnees is read after the command too: a folder whose 100 g letter costs what no shipped
// file says.
TEST(TarifDonnees, DonneesApresLaCommande)
{
  DossierTemporaire dossier;
  // Every tariff file gets the same short grid: a heading line, a header naming the France column,
  // then 20 g at 1,11 and 100 g at 7,77. No other data holds 7,77, so that price can only come
  // from this folder.
  for (const char* nom : {"lrapide.txt", "leco.txt", "lverte.txt", "crapide.txt", "ceco.txt"}) {
    dossier.ecrire(nom, "Tarifs d'essai\r\nPoids\tFrance\r\n20\t1,11\r\n100\t7,77\r\n");
  }
  // One destination line is enough for the list to load.
  dossier.ecrire("Destinations.txt", "Allemagne\tA\tA\t\tLSA\r\n");
  const ExecutionCli r =
      executerEnProcessus({"tarif", "--poids", "100", "--donnees", dossier.chemin().string()});
  EXPECT_EQ(r.statut, 0) << r.erreurs;
  EXPECT_EQ(r.sortie, "Prix : 7,77\nPoids maximum possible : 100 grammes\n");
}

// The one test that follows the shipped tariffs: it changes with them every year.
TEST(TarifDonnees, SansOptionLesDonneesSontACoteDuProgramme)
{
  // The build copies the shipped files beside oblitrix-cli: a portable install.
  const ExecutionCli r = executerCli({"tarif"});
  EXPECT_EQ(r.statut, 0) << r.erreurs;
  EXPECT_EQ(r.sortie, "Prix : 3,47\nPoids maximum possible : 20 grammes\n");
}

TEST(Version, DonneLaVersionDuProgramme)
{
  const ExecutionCli r = executerCli({"--version"});
  EXPECT_EQ(r.statut, 0);
  // The expected text is built from the OBLITRIX_VERSION_ATTENDUE macro, so no version is written
  // in this file. The line ends with a single newline.
  EXPECT_EQ(r.sortie, std::string("oblitrix-cli ") + OBLITRIX_VERSION_ATTENDUE + "\n");
}

} // namespace
} // namespace oblitrix
