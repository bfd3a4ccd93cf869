// SPDX-License-Identifier: GPL-3.0-or-later
#include "tariffs/Tarifs.h"

#include "base/FichierTexte.h"
#include "support/DossierTemporaire.h"
#include "tariffs/Destinations.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace oblitrix {
namespace {

using test::DossierTemporaire;
using test::lireFichier;

struct Cellule
{
  int ligne;
  int colonne;
  std::string texte;
};

struct CasLecture
{
  const char* nom;
  std::string texte;   // the file, written to disk in Windows-1252
  int lignesInitiales; // size of the table before reading
  int colonnesInitiales;
  int lignesAttendues;
  int colonnesAttendues;
  std::vector<Cellule> cellules; // cells to check afterwards
};

class LectureDuTableau : public ::testing::TestWithParam<CasLecture>
{
};

TEST_P(LectureDuTableau, RangeLesCellulesCommeLeFichierLesDonne)
{
  const CasLecture& cas = GetParam();
  DossierTemporaire dossier;
  dossier.ecrire("essai.txt", Utf8VersCp1252(cas.texte));
  Tarifs tarifs;
  TableauTarifs tableau(cas.lignesInitiales, cas.colonnesInitiales);
  ASSERT_TRUE(tarifs.Lireletableau(tableau, dossier.chemin(), "essai"));
  EXPECT_EQ(tableau.lignes(), cas.lignesAttendues);
  EXPECT_EQ(tableau.colonnes(), cas.colonnesAttendues);
  for (const Cellule& c : cas.cellules) {
    EXPECT_EQ(tableau.cellule(c.ligne, c.colonne), c.texte)
        << "cellule (" << c.ligne << ", " << c.colonne << ")";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cas, LectureDuTableau,
    ::testing::Values(CasLecture{"TabulationFinaleAjouteUneCelluleVide",
                                 "date\r\nPoids\tFrance\r\n20\t1,5\t\r\n",
                                 1,
                                 1,
                                 2,
                                 3,
                                 {{1, 1, "1,50"}, {1, 2, "0,00"}, {0, 2, ""}}},
                      CasLecture{"LigneCourteLaisseSesCellulesVides",
                                 "date\r\nPoids\tA\tB\r\n20\t1\r\n50\t2\t3\r\n",
                                 1,
                                 1,
                                 3,
                                 3,
                                 {{1, 2, ""}, {2, 2, "3,00"}}},
                      CasLecture{"LignesBlanchesIgnorees",
                                 "date\r\n\r\nPoids\tA\r\n\r\n\r\n20\t1\r\n\r\n",
                                 1,
                                 1,
                                 2,
                                 2,
                                 {{0, 1, "A"}, {1, 0, "20"}, {1, 1, "1,00"}}},
                      CasLecture{"EspacesRetiresMaisPasLesAutresCaracteres",
                                 "date\r\n  Zone A  \tB\r\n 20 \t 12,5 \r\n",
                                 1,
                                 1,
                                 2,
                                 2,
                                 {{0, 0, "Zone A"}, {1, 0, "20"}, {1, 1, "12,50"}}},
                      CasLecture{"PrixArrondisADeuxDecimales",
                                 "date\r\nP\ta\tb\tc\td\r\n20\t1.2\t1,234\t1,235\t0\r\n",
                                 1,
                                 1,
                                 2,
                                 5,
                                 {{1, 1, "1,20"}, {1, 2, "1,23"}, {1, 3, "1,24"}, {1, 4, "0,00"}}},
                      CasLecture{"PrixEtPoidsAuxBornes",
                                 "date\r\nP\ta\r\n999999999\t99999,99\r\n\t0,00\r\n",
                                 1,
                                 1,
                                 3,
                                 2,
                                 {{1, 0, "999999999"}, {1, 1, "99999,99"}, {2, 0, ""}}},
                      CasLecture{"TitresEtPoidsGardesTelsQuels",
                                 "date\r\n1,5\tR1 (16 €)\r\n20,5\t2\r\n",
                                 1,
                                 1,
                                 2,
                                 2,
                                 {{0, 0, "1,5"}, {0, 1, "R1 (16 €)"}, {1, 0, "20,5"}}},
                      CasLecture{"FinsDeLigneLfEtDerniereLigneSansFin",
                                 "date\nP\tA\n20\t1\n50\t2",
                                 1,
                                 1,
                                 3,
                                 2,
                                 {{2, 0, "50"}, {2, 1, "2,00"}}},
                      CasLecture{"TableauPlusGrandQueLeFichierGardeSaTaille",
                                 "date\r\nP\tA\r\n20\t1\r\n",
                                 5,
                                 8,
                                 5,
                                 8,
                                 {{1, 1, "1,00"}, {4, 7, ""}}}),
    [](const ::testing::TestParamInfo<CasLecture>& info) { return std::string(info.param.nom); });

// A cell no tariff can hold stops the reading, named by its file, line and column: nothing
// nonsense is priced, and the user knows which cell to mend.
TEST(Lireletableau, CelluleDouteuseRefuseeAvecFichierLigneEtColonne)
{
  struct Cas
  {
    const char* nom;
    std::string ligne3;
    std::size_t colonne;
    const char* raison;
  };
  const Cas cas[] = {
      {"prix négatif", "250\t-1,00\t3,47", 2,
       "le prix « -1,00 » n'est pas un nombre positif ou nul"},
      {"nan", "250\tnan\t3,47", 2, "le prix « nan »"},
      {"inf", "250\t3,47\tinf", 3, "le prix « inf »"},
      {"1e308", "250\t1e308\t3,47", 2, "le prix « 1e308 »"},
      {"octet nul", std::string("250\t3\0,47\t3,47", 14), 2, "caractère de contrôle (code 0)"},
      {"signe plus", "250\t+3,47\t1", 2, "le prix « +3,47 »"},
      {"démesuré", "250\t100000\t1", 2, "le prix « 100000 » dépasse 99 999,99"},
      {"poids négatif", "-5\t1\t1", 1, "le poids « -5 »"},
      {"poids en lettres", "cinq\t1\t1", 1, "le poids « cinq »"},
      {"virgule sans décimales", "250\t3,\t1", 2, "le prix « 3, »"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    DossierTemporaire dossier;
    dossier.ecrire("essai.txt", "date\r\nPoids\tA\tB\r\n" + c.ligne3 + "\r\n");
    Tarifs tarifs;
    TableauTarifs tableau;
    const Statut lu = tarifs.Lireletableau(tableau, dossier.chemin(), "essai");
    ASSERT_FALSE(lu.ok());
    EXPECT_EQ(lu.erreur().message.rfind("Le fichier " + (dossier / "essai.txt").string() +
                                            ", ligne 3, colonne " + std::to_string(c.colonne) +
                                            " : ",
                                        0),
              0u)
        << lu.erreur().message;
    EXPECT_NE(lu.erreur().message.find(c.raison), std::string::npos) << lu.erreur().message;
    EXPECT_EQ(lu.erreur().titre, "Application incomplète");
  }

  DossierTemporaire dossier;
  dossier.ecrire("essai.txt", std::string("date") + '\0' + "\r\nPoids\tA\r\n20\t1\r\n");
  Tarifs tarifs;
  TableauTarifs tableau;
  const Statut lu = tarifs.Lireletableau(tableau, dossier.chemin(), "essai");
  ASSERT_FALSE(lu.ok());
  EXPECT_EQ(lu.erreur().message, "Le fichier " + (dossier / "essai.txt").string() +
                                     ", ligne 1 : la ligne contient un caractère de contrôle "
                                     "(code 0).");
}

// A file past what the readers take would never be read again: neither one table nor the set
// writes it.
TEST(SauverTableautarifs, FichierQuiNePourraitPlusEtreLuNEstPasEcrit)
{
  DossierTemporaire dossier;
  TableauTarifs enorme(2, 2);
  enorme.fixerCellule(0, 1, std::string(TailleMaximumDonnees, 'x'));
  const Statut seul = SauverTableautarifs(enorme, dossier / "ceco.txt", std::string("date"));
  ASSERT_FALSE(seul.ok());
  EXPECT_NE(seul.erreur().message.find("ne pourrait plus être lu"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dossier / "ceco.txt"));

  Tarifs tarifs;
  tarifs.GrilleColisE = enorme;
  const Destinations destinations;
  const Statut jeu = tarifs.SauverLesTarifs(dossier.chemin(), destinations.GrilleDestinations);
  ASSERT_FALSE(jeu.ok());
  EXPECT_NE(jeu.erreur().message.find("ceco.txt"), std::string::npos) << jeu.erreur().message;
  EXPECT_FALSE(std::filesystem::exists(dossier / "lrapide.txt"));
}

TEST(Lireletableau, UneNouvelleLectureNeReduitJamaisLeTableau)
{
  DossierTemporaire dossier;
  Tarifs tarifs;
  TableauTarifs tableau(2, 2);
  dossier.ecrire("t.txt", Utf8VersCp1252("d1\r\nP\tA\tB\r\n20\t1\t2\r\n50\t3\t4\r\n100\t5\t6\r\n"));
  ASSERT_TRUE(tarifs.Lireletableau(tableau, dossier.chemin(), "t"));
  dossier.ecrire("t.txt", Utf8VersCp1252("d2\r\nP\tX\r\n10\t9\r\n"));
  ASSERT_TRUE(tarifs.Lireletableau(tableau, dossier.chemin(), "t"));
  EXPECT_EQ(tableau.lignes(), 4);
  EXPECT_EQ(tableau.colonnes(), 3);
  EXPECT_EQ(tableau.cellule(0, 1), "X");
  EXPECT_EQ(tableau.cellule(1, 1), "9,00");
  EXPECT_EQ(tableau.cellule(1, 2), "2,00"); // beyond the new short row: kept
  EXPECT_EQ(tableau.cellule(3, 2), "6,00"); // beyond the new file: kept
  EXPECT_EQ(tarifs.Datetarif, "d2");
}

TEST(Lireletableau, FichierDeLaSeuleDateRemplaceLaDateEtGardeLeTableau)
{
  DossierTemporaire dossier;
  Tarifs tarifs;
  tarifs.Datetarif = "ancienne";
  TableauTarifs tableau(3, 3);
  tableau.fixerCellule(1, 1, "4,00");
  const TableauTarifs avant = tableau;
  dossier.ecrire("t.txt", Utf8VersCp1252("Tarifs de mars\r\n"));
  ASSERT_TRUE(tarifs.Lireletableau(tableau, dossier.chemin(), "t"));
  EXPECT_EQ(tableau, avant);
  EXPECT_EQ(tarifs.Datetarif, "Tarifs de mars");
}

TEST(Lireletableau, FichierAbsentEstUneErreurQuiLeNomme)
{
  DossierTemporaire dossier;
  Tarifs tarifs;
  const Statut s = tarifs.Lireletableau(tarifs.GrilleLettreR, dossier.chemin(), "lrapide");
  ASSERT_FALSE(s);
  EXPECT_EQ(s.erreur().message,
            "Le fichier " + (dossier / "lrapide.txt").string() + " est introuvable");
  EXPECT_EQ(s.erreur().titre, "Application incomplète");
}

// The five files of a minimal set; crapide's headings vary by test.
void ecrireTarifs(const DossierTemporaire& dossier, const std::string& titresColisR)
{
  dossier.ecrire("lrapide.txt", Utf8VersCp1252("date R\r\nP\tF\r\n20\t1\r\n"));
  dossier.ecrire("leco.txt", Utf8VersCp1252("date E\r\nP\tF\r\n20\t2\r\n"));
  dossier.ecrire("lverte.txt", Utf8VersCp1252("date V\r\nP\tF\r\n20\t3\r\n"));
  dossier.ecrire("crapide.txt", Utf8VersCp1252("date C\r\n" + titresColisR + "\r\n250\t4\r\n"));
  dossier.ecrire("ceco.txt", Utf8VersCp1252("date de ceco\r\nP\tF\r\n250\t5\r\n"));
}

TEST(Lirelestarifs, LitLesCinqFichiersEtGardeLaDateDuDernier)
{
  DossierTemporaire dossier;
  ecrireTarifs(dossier, "P\tF");
  Tarifs tarifs;
  ASSERT_TRUE(tarifs.Lirelestarifs(dossier.chemin()));
  EXPECT_EQ(tarifs.GrilleLettreR.cellule(1, 1), "1,00");
  EXPECT_EQ(tarifs.GrilleLettreE.cellule(1, 1), "2,00");
  EXPECT_EQ(tarifs.GrilleLettreV.cellule(1, 1), "3,00");
  EXPECT_EQ(tarifs.GrilleColisR.cellule(1, 1), "4,00");
  EXPECT_EQ(tarifs.GrilleColisE.cellule(1, 1), "5,00");
  EXPECT_EQ(tarifs.Datetarif, "date de ceco");
}

TEST(Lirelestarifs, TailleInitialeDesCinqTableaux)
{
  const Tarifs tarifs;
  EXPECT_EQ(tarifs.GrilleLettreR, TableauTarifs(5, 8));
  EXPECT_EQ(tarifs.GrilleLettreE, TableauTarifs(5, 8));
  EXPECT_EQ(tarifs.GrilleLettreV, TableauTarifs(5, 6));
  EXPECT_EQ(tarifs.GrilleColisR, TableauTarifs(5, 6));
  EXPECT_EQ(tarifs.GrilleColisE, TableauTarifs(5, 6));
  EXPECT_EQ(tarifs.ChoixR[0], (ChoixNiveau{"R1", "", true}));
  EXPECT_EQ(tarifs.ChoixR[4], (ChoixNiveau{"R5", "", true}));
}

TEST(Lirelestarifs, FichierManquantArreteLaLecture)
{
  DossierTemporaire dossier;
  ecrireTarifs(dossier, "P\tF");
  std::filesystem::remove(dossier / "lverte.txt");
  Tarifs tarifs;
  const Statut s = tarifs.Lirelestarifs(dossier.chemin());
  ASSERT_FALSE(s);
  EXPECT_NE(s.erreur().message.find("lverte.txt est introuvable"), std::string::npos);
}

struct CasChoix
{
  const char* nom;
  std::string titres;
  std::array<ChoixNiveau, 5> attendus;
};

class ChoixDesNiveaux : public ::testing::TestWithParam<CasChoix>
{
};

TEST_P(ChoixDesNiveaux, ViennentDesTitresRDuTableauDesColis)
{
  DossierTemporaire dossier;
  ecrireTarifs(dossier, GetParam().titres);
  Tarifs tarifs;
  ASSERT_TRUE(tarifs.Lirelestarifs(dossier.chemin()));
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(tarifs.ChoixR[i].libelle, GetParam().attendus[i].libelle) << i;
    EXPECT_EQ(tarifs.ChoixR[i].infobulle, GetParam().attendus[i].infobulle) << i;
    EXPECT_EQ(tarifs.ChoixR[i].visible, GetParam().attendus[i].visible) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cas, ChoixDesNiveaux,
    ::testing::Values(CasChoix{"QuatreTitresCachentLeCinquieme",
                               "P\tF\tR1 (16 €)\tOM11\tR2(153 €)\tR3 (458 €)\tR4 (1000 €)",
                               {{{"R1 ", "16 €", true},
                                 {"R2", "153 €", true},
                                 {"R3 ", "458 €", true},
                                 {"R4 ", "1000 €", true},
                                 {"R5", "", false}}}},
                      CasChoix{"AucunTitreCacheTout",
                               "P\tF\tA",
                               {{{"R1", "", false},
                                 {"R2", "", false},
                                 {"R3", "", false},
                                 {"R4", "", false},
                                 {"R5", "", false}}}},
                      CasChoix{"TitreSansParentheseDonneToutLeTitre",
                               "P\tRecommandé",
                               {{{"Recommandé", "", true},
                                 {"R2", "", false},
                                 {"R3", "", false},
                                 {"R4", "", false},
                                 {"R5", "", false}}}},
                      CasChoix{"AuDelaDuCinquiemeIgnore",
                               "P\tR1 (a)\tR2 (b)\tR3 (c)\tR4 (d)\tR5 (e)\tR6 (f)",
                               {{{"R1 ", "a", true},
                                 {"R2 ", "b", true},
                                 {"R3 ", "c", true},
                                 {"R4 ", "d", true},
                                 {"R5 ", "e", true}}}},
                      CasChoix{"TitreEnColonneZeroNeComptePas",
                               "R9 (z)\tF\tR1 (a)",
                               {{{"R1 ", "a", true},
                                 {"R2", "", false},
                                 {"R3", "", false},
                                 {"R4", "", false},
                                 {"R5", "", false}}}}),
    [](const ::testing::TestParamInfo<CasChoix>& info) { return std::string(info.param.nom); });

TEST(SauverLesTarifs, RelireDonneLesMemesTableaux)
{
  DossierTemporaire source;
  source.copierDonneesLivrees();
  Tarifs tarifs;
  Destinations destinations;
  ASSERT_TRUE(tarifs.Lirelestarifs(source.chemin()));
  ASSERT_TRUE(destinations.LireLesDestinations(source.chemin()));
  tarifs.GrilleLettreR.fixerCellule(2, 3, "7,77");
  tarifs.Datetarif = "Tarifs modifiés à la main";

  DossierTemporaire cible;
  ASSERT_TRUE(tarifs.SauverLesTarifs(cible.chemin(), destinations.GrilleDestinations));

  Tarifs relus;
  Destinations destinationsRelues;
  ASSERT_TRUE(relus.Lirelestarifs(cible.chemin()));
  ASSERT_TRUE(destinationsRelues.LireLesDestinations(cible.chemin()));
  for (NomTableau nom :
       {NomTableau::GrilleLettreR, NomTableau::GrilleLettreE, NomTableau::GrilleLettreV,
        NomTableau::GrilleColisR, NomTableau::GrilleColisE}) {
    EXPECT_EQ(relus.tableau(nom), tarifs.tableau(nom)) << NomDuTableau(nom);
    const std::string octets = lireFichier(cible / (std::string(FichierDuTableau(nom)) + ".txt"));
    EXPECT_EQ(octets.rfind("Tarifs modifi\xE9s \xE0 la main\r\n", 0), 0u) << NomDuTableau(nom);
  }
  EXPECT_EQ(relus.ChoixR, tarifs.ChoixR);
  EXPECT_EQ(destinationsRelues.GrilleDestinations, destinations.GrilleDestinations);
  EXPECT_EQ(destinationsRelues.ComboDomTom, destinations.ComboDomTom);
  EXPECT_EQ(destinationsRelues.ComboInternational, destinations.ComboInternational);
}

TEST(SauverTableautarifs, EcritDateLignesTabuleesSansTabulationFinale)
{
  DossierTemporaire dossier;
  TableauTarifs t(3, 3);
  t.fixerCellule(0, 0, "Poids");
  t.fixerCellule(0, 1, "Zone €");
  t.fixerCellule(1, 0, "20");
  t.fixerCellule(1, 1, "1,00");
  ASSERT_TRUE(SauverTableautarifs(t, dossier / "a.txt", std::string("date")));
  EXPECT_EQ(lireFichier(dossier / "a.txt"), "date\r\nPoids\tZone \x80\t\r\n20\t1,00\t\r\n\t\t\r\n");
  ASSERT_TRUE(SauverTableautarifs(t, dossier / "b.txt", std::nullopt));
  EXPECT_EQ(lireFichier(dossier / "b.txt"), "20\t1,00\t\r\n\t\t\r\n");
}

TEST(SauverTableautarifs, CasesVidesRelues0VirgulePrixMaisPasTitres)
{
  DossierTemporaire dossier;
  TableauTarifs t(2, 3);
  t.fixerCellule(0, 0, "P");
  t.fixerCellule(1, 0, "20");
  t.fixerCellule(1, 1, "1,00");
  ASSERT_TRUE(SauverTableautarifs(t, dossier / "t.txt", std::string("d")));
  Tarifs tarifs;
  TableauTarifs relu(1, 1);
  ASSERT_TRUE(tarifs.Lireletableau(relu, dossier.chemin(), "t"));
  EXPECT_EQ(relu.cellule(1, 2), "0,00");
  EXPECT_EQ(relu.cellule(0, 2), "");
}

TEST(SauverLesTarifs, DossierEnLectureSeuleSignaleLEchecEtGardeLAncienFichier)
{
  if (::geteuid() == 0) {
    GTEST_SKIP() << "root ignore les droits des dossiers";
  }
  DossierTemporaire dossier;
  dossier.copierDonneesLivrees();
  const std::string avant = lireFichier(dossier / "lrapide.txt");
  Tarifs tarifs;
  Destinations destinations;
  ASSERT_TRUE(tarifs.Lirelestarifs(dossier.chemin()));
  tarifs.GrilleLettreR.fixerCellule(1, 1, "9,99");
  const Tarifs enMemoire = tarifs;
  ASSERT_EQ(::chmod(dossier.chemin().c_str(), 0500), 0);
  const Statut s = tarifs.SauverLesTarifs(dossier.chemin(), destinations.GrilleDestinations);
  ::chmod(dossier.chemin().c_str(), 0700);
  ASSERT_FALSE(s);
  EXPECT_NE(s.erreur().message.find("lrapide.txt"), std::string::npos);
  EXPECT_EQ(lireFichier(dossier / "lrapide.txt"), avant);
  EXPECT_EQ(tarifs.GrilleLettreR, enMemoire.GrilleLettreR);
}

TEST(SauverLesTarifs, FichierImpossibleARemplacerArreteEtLeNomme)
{
  DossierTemporaire dossier;
  dossier.copierDonneesLivrees();
  const std::string avant = lireFichier(dossier / "crapide.txt");
  const std::string lrapide = lireFichier(dossier / "lrapide.txt");
  Tarifs tarifs;
  Destinations destinations;
  ASSERT_TRUE(tarifs.Lirelestarifs(dossier.chemin()));
  tarifs.Datetarif = "nouvelle date";
  // A folder in the place of "leco.txt": the rename over it fails, even for root.
  std::filesystem::remove(dossier / "leco.txt");
  std::filesystem::create_directory(dossier / "leco.txt");
  std::ofstream(dossier / "leco.txt" / "occupe") << "x";
  const Statut s = tarifs.SauverLesTarifs(dossier.chemin(), destinations.GrilleDestinations);
  ASSERT_FALSE(s);
  EXPECT_NE(s.erreur().message.find("leco.txt"), std::string::npos) << s.erreur().message;
  // The six are one set: none is replaced when one cannot be.
  EXPECT_EQ(lireFichier(dossier / "crapide.txt"), avant);
  EXPECT_EQ(lireFichier(dossier / "lrapide.txt"), lrapide);
}

TEST(TableauDuNom, ConnaitLesCinqNoms)
{
  for (NomTableau nom :
       {NomTableau::GrilleLettreR, NomTableau::GrilleLettreE, NomTableau::GrilleLettreV,
        NomTableau::GrilleColisR, NomTableau::GrilleColisE}) {
    EXPECT_EQ(TableauDuNom(NomDuTableau(nom)), nom);
  }
  EXPECT_FALSE(TableauDuNom("GrilleDestinations"));
  EXPECT_FALSE(TableauDuNom("grillelettrer"));
}

} // namespace
} // namespace oblitrix
