// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/DossierTemporaire.h"
#include "support/ExecutionEnProcessus.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace oblitrix {
namespace {

using test::executerEnProcessus;
using test::ExecutionCli;

// Words of the parser's own English: none may reach the user, in a refusal or in the help.
const std::vector<std::string> MotsAnglais = {
    "Value",    " in range", "Could not", "convert",  "Subcommand", "Expected", "expected",
    "required", "REQUIRED",  "following", "were not", "was not",    "Usage",    "INT",
    "missing",  "at most",   "at least",  "TEXT ",    "not in",     "Run with"};

// Fails once for each word of MotsAnglais found in the text, showing the word and the whole text.
// The search is a case-sensitive substring match, so "Expected" and "expected" are listed apart,
// and a listed word met inside a longer word also counts.
void sansAnglais(const std::string& texte)
{
  for (const std::string& mot : MotsAnglais) {
    EXPECT_EQ(texte.find(mot), std::string::npos) << "« " << mot << " » dans :\n" << texte;
  }
}

// One refusal case. The arguments go after the --donnees prefix that the test adds, and the
// message is compared only as a prefix of the first line of standard error.
struct CasRefus
{
  // Becomes the suffix of the instance's test name through the lambda given to
  // INSTANTIATE_TEST_SUITE_P, so it must be unique among the cases and made only of letters,
  // digits or underscores.
  const char* nom;
  std::vector<std::string> arguments;
  std::string message; // the start of standard error's first line
};

class RefusEnFrancais : public ::testing::TestWithParam<CasRefus>
{
};

// Every case runs against the trial tariffs folder. The two DonneesDeuxFois cases count on this
// prefix: the --donnees they give is the second one on the line.
TEST_P(RefusEnFrancais, MessageFrancaisEtStatutDeux)
{
  std::vector<std::string> arguments{"--donnees", test::dossierTarifsDEssai().string()};
  arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
  const ExecutionCli r = executerEnProcessus(arguments);
  // Status 2 with nothing on standard output: an argument refusal. The refusals of
  // DossierPartageTest, for locks and data files, end with status 1 instead.
  EXPECT_EQ(r.statut, 2);
  EXPECT_EQ(r.sortie, "");
  // If standard error holds no newline, find gives npos and substr keeps the whole text. Only the
  // start is compared, so CommandeInconnue pins the command list up to "publier, " and leaves the
  // rest free.
  const std::string premiere = r.erreurs.substr(0, r.erreurs.find('\n'));
  EXPECT_EQ(premiere.substr(0, GetParam().message.size()), GetParam().message) << premiere;
  // The help hint must stand on a line of its own after at least one other line; the leading
  // newline keeps it from matching as the first line.
  EXPECT_NE(r.erreurs.find("\nAide : oblitrix-cli --help\n"), std::string::npos) << r.erreurs;
  sansAnglais(r.erreurs);
}

// Each instance is named after nom, for example
// Cas/RefusEnFrancais.MessageFrancaisEtStatutDeux/HorsLimites. The cases separate "invalide", as
// for "abc" or "12x", from "hors limites", as for "30" above 20 or "-1" below 0.
INSTANTIATE_TEST_SUITE_P(
    Cas, RefusEnFrancais,
    ::testing::Values(
        CasRefus{"OptionInconnue",
                 {"tarif", "--bidule"},
                 "Option inconnue : --bidule (commande tarif)."},
        CasRefus{"OptionCourteInconnue", {"-x", "tarif"}, "Option inconnue : -x."},
        CasRefus{"CommandeInconnue",
                 {"tarifs"},
                 "Commande inconnue : tarifs (commandes : tarif, mise-a-jour, solutions, stock, "
                 "publier, "},
        CasRefus{"SansCommande",
                 {},
                 "Indiquez une commande (tarif, mise-a-jour, solutions, stock, publier, "},
        CasRefus{"ValeurManquanteEnFin",
                 {"tarif", "--poids"},
                 "Valeur manquante pour l'option --poids."},
        // The next word is an option: it is not taken as the weight.
        CasRefus{"ValeurManquanteAvantUneOption",
                 {"tarif", "--poids", "--json"},
                 "Valeur manquante pour l'option --poids."},
        CasRefus{"ValeurVideJointe",
                 {"tarif", "--poids=", "100"},
                 "Valeur vide pour l'option --poids : indiquez une valeur."},
        CasRefus{"ValeurVideSeparee",
                 {"tarif", "--pays", ""},
                 "Valeur vide pour l'option --pays : indiquez une valeur."},
        CasRefus{"HorsLimites",
                 {"solutions", "--exhaustive", "--max-timbres", "30"},
                 "Valeur « 30 » hors limites pour --max-timbres : un nombre entier de 1 à 20 est "
                 "attendu."},
        CasRefus{"PasUnNombre",
                 {"solutions", "--exhaustive", "--max-timbres", "abc"},
                 "Valeur « abc » invalide pour --max-timbres : un nombre entier de 1 à 20 est "
                 "attendu."},
        CasRefus{"NombreSuiviDeLettres",
                 {"solutions", "--graine", "12x"},
                 "Valeur « 12x » invalide pour --graine : un nombre entier de 0 à 4294967295 est "
                 "attendu."},
        CasRefus{"GraineNegative",
                 {"solutions", "--graine", "-1"},
                 "Valeur « -1 » hors limites pour --graine : un nombre entier de 0 à 4294967295 "
                 "est attendu."},
        CasRefus{"ArgumentEnTrop",
                 {"tarif", "extra"},
                 "Argument inattendu : « extra » (commande tarif)."},
        CasRefus{"DeuxCommandes",
                 {"tarif", "stock"},
                 "Argument inattendu : « stock » (commande tarif)."},
        CasRefus{"ApresDoubleTiret",
                 {"stock", "--", "--json"},
                 "Argument inattendu : « --json » (commande stock)."},
        CasRefus{"FichierManquant",
                 {"importer"},
                 "Argument manquant : FICHIER.csv (commande importer)."},
        CasRefus{"DeuxFichiers",
                 {"importer", "a.csv", "b.csv"},
                 "Argument inattendu : « b.csv » (commande importer)."},
        CasRefus{"DonneesDeuxFois",
                 {"--donnees", "/a", "tarif"},
                 "L'option --donnees est donnée deux fois."},
        CasRefus{"DonneesDeuxFoisApresLaCommande",
                 {"tarif", "--donnees", "/b"},
                 "L'option --donnees est donnée deux fois."},
        CasRefus{"StockDeuxFois",
                 {"stock", "--stock", "a.txt", "--stock", "b.txt"},
                 "L'option --stock est donnée deux fois."},
        CasRefus{"ValeurDonneeAUnDrapeau",
                 {"tarif", "--json=oui"},
                 "L'option --json ne prend pas de valeur (« oui » donné)."}),
    [](const ::testing::TestParamInfo<CasRefus>& info) { return std::string(info.param.nom); });

// The options of the mail item keep the last value given, as the last click counts.
TEST(RefusEnFrancais, OptionDEnvoiDonneeDeuxFoisPrendLaDerniere)
{
  // Unlike --donnees or --stock, a second --poids brings no refusal. The later value, 100, is the
  // one used, as the "100 grammes" line of the output shows.
  const ExecutionCli r = executerEnProcessus({"--donnees", test::dossierTarifsDEssai().string(),
                                              "tarif", "--poids", "20", "--poids", "100"});
  EXPECT_EQ(r.statut, 0) << r.erreurs;
  EXPECT_EQ(r.sortie, "Prix : 4,57\nPoids maximum possible : 100 grammes\n");
}

TEST(AideEnFrancais, AucunMotAnglais)
{
  // Each help page, the main one and one per command, with -h as the short form for publier, must
  // end with status 0. It must write to standard output a text that holds "Utilisation" and none
  // of MotsAnglais.
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"--help"},
                                             {"tarif", "--help"},
                                             {"solutions", "--help"},
                                             {"stock", "--help"},
                                             {"mise-a-jour", "--help"},
                                             {"publier", "-h"}}) {
    const ExecutionCli r = executerEnProcessus(arguments);
    EXPECT_EQ(r.statut, 0) << r.erreurs;
    EXPECT_NE(r.sortie.find("Utilisation"), std::string::npos) << r.sortie;
    sansAnglais(r.sortie);
  }
  // Only the main help is checked for its heading of commands, spelled "Commandes:" exactly as
  // written.
  const ExecutionCli r = executerEnProcessus({"--help"});
  EXPECT_NE(r.sortie.find("Commandes:"), std::string::npos) << r.sortie;
}

} // namespace
} // namespace oblitrix
