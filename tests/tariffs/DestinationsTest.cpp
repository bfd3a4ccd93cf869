// SPDX-License-Identifier: GPL-3.0-or-later
#include "tariffs/Destinations.h"

#include "base/FichierTexte.h"
#include "support/DossierTemporaire.h"
#include "tariffs/Tarifs.h"

#include <gtest/gtest.h>

namespace oblitrix {
namespace {

using test::DossierTemporaire;
using test::lireFichier;

Destinations lire(const std::string& octets, Avertissements* avertissements = nullptr)
{
  DossierTemporaire dossier;
  dossier.ecrire("Destinations.txt", Utf8VersCp1252(octets));
  Destinations d;
  Resultat<Avertissements> r = d.LireLesDestinations(dossier.chemin());
  EXPECT_TRUE(r);
  if (r && avertissements != nullptr) {
    *avertissements = *r;
  }
  return d;
}

struct CasLigne
{
  const char* nom;
  std::string ligne;
  bool outreMer;
  Destination attendue;
  std::array<std::string, 5> rangee; // the row of GrilleDestinations
};

class LigneDeDestination : public ::testing::TestWithParam<CasLigne>
{
};

TEST_P(LigneDeDestination, DonneSaFamilleSesCodesEtSaRangee)
{
  const CasLigne& cas = GetParam();
  Avertissements avertissements;
  const Destinations d = lire(cas.ligne + "\r\n", &avertissements);
  EXPECT_TRUE(avertissements.empty());
  const std::vector<Destination>& famille = cas.outreMer ? d.ComboDomTom : d.ComboInternational;
  const std::vector<Destination>& autre = cas.outreMer ? d.ComboInternational : d.ComboDomTom;
  ASSERT_EQ(famille.size(), 1u);
  EXPECT_TRUE(autre.empty());
  EXPECT_EQ(famille[0], cas.attendue);
  ASSERT_EQ(d.GrilleDestinations.lignes(), 2);
  for (int c = 0; c < 5; ++c) {
    EXPECT_EQ(d.GrilleDestinations.cellule(1, c), cas.rangee[static_cast<std::size_t>(c)]) << c;
  }
}

INSTANTIATE_TEST_SUITE_P(Cas, LigneDeDestination,
                         ::testing::Values(CasLigne{"TroisChampsOutreMer",
                                                    "Réunion\tOM1\tOM2",
                                                    true,
                                                    {"Réunion", "OM1", "OM2", "", ""},
                                                    {"Réunion", "OM1", "OM2", "", ""}},
                                           CasLigne{"QuatreChamps",
                                                    "Japon\tC\tB\tLB2",
                                                    false,
                                                    {"Japon", "C", "B", "LB2", ""},
                                                    {"Japon", "C", "B", "LB2", ""}},
                                           CasLigne{"CinqChamps",
                                                    "Tahiti\tOM2\tOM2\t\tLSO",
                                                    true,
                                                    {"Tahiti", "OM2", "OM2", "", "LSO"},
                                                    {"Tahiti", "OM2", "OM2", "", "LSO"}},
                                           CasLigne{"Om1EnMinusculesEstEtranger",
                                                    "Ailleurs\tom1\tA",
                                                    false,
                                                    {"Ailleurs", "om1", "A", "", ""},
                                                    {"Ailleurs", "om1", "A", "", ""}},
                                           CasLigne{"LsoAvecUneLettreEstEtranger",
                                                    "Pays\tB\tA\t\tLSO",
                                                    false,
                                                    {"Pays", "B", "A", "", "LSO"},
                                                    {"Pays", "B", "A", "", "LSO"}},
                                           CasLigne{"CodeColisVideEstEtranger",
                                                    "Nulle part\t\t",
                                                    false,
                                                    {"Nulle part", "", "", "", ""},
                                                    {"Nulle part", "", "", "", ""}},
                                           CasLigne{"ChampsPrisSansRetirerLesBlancs",
                                                    " Inde \t C\tA \t\t LSB",
                                                    false,
                                                    {" Inde ", " C", "A ", "", " LSB"},
                                                    {" Inde ", " C", "A ", "", " LSB"}},
                                           CasLigne{"TabulationsApresLeCinquiemeChamp",
                                                    "X\tA\tA\t\tLSA\tplus\tencore",
                                                    false,
                                                    {"X", "A", "A", "", "LSA\tplus\tencore"},
                                                    {"X", "A", "A", "", "LSA"}}),
                         [](const ::testing::TestParamInfo<CasLigne>& info) {
                           return std::string(info.param.nom);
                         });

TEST(LireLesDestinations, OrdreDuFichierDoublonsEtLignesVides)
{
  Avertissements avertissements;
  const Destinations d = lire("Zèbre\tA\tA\r\n\r\nGuyane\tOM1\tOM1\r\nZèbre\tC\tB\r\n"
                              "Alpha\tB\tA\r\nMayotte\tOM1\tOM1",
                              &avertissements);
  EXPECT_TRUE(avertissements.empty());
  ASSERT_EQ(d.ComboInternational.size(), 3u);
  EXPECT_EQ(d.ComboInternational[0].CodeColis, "A");
  EXPECT_EQ(d.ComboInternational[1].Nom, "Zèbre");
  EXPECT_EQ(d.ComboInternational[1].CodeColis, "C");
  EXPECT_EQ(d.ComboInternational[2].Nom, "Alpha");
  ASSERT_EQ(d.ComboDomTom.size(), 2u);
  EXPECT_EQ(d.ComboDomTom[1].Nom, "Mayotte");
  EXPECT_EQ(d.GrilleDestinations.lignes(), 6);
  EXPECT_EQ(d.GrilleDestinations.cellule(2, 0), "Guyane");
}

TEST(LireLesDestinations, LignesDeMoinsDeTroisChampsIgnoreesEtComptees)
{
  Avertissements avertissements;
  const Destinations d = lire("Seul\r\nDeux\tA\r\nBon\tA\tA\r\n", &avertissements);
  EXPECT_EQ(d.ComboInternational.size(), 1u);
  EXPECT_EQ(d.GrilleDestinations.lignes(), 2);
  ASSERT_EQ(avertissements.size(), 1u);
  EXPECT_NE(avertissements[0].find("2 lignes ignorées"), std::string::npos) << avertissements[0];
}

TEST(LireLesDestinations, UneSecondeLectureRemplaceLaPremiere)
{
  DossierTemporaire dossier;
  Destinations d;
  dossier.ecrire("Destinations.txt", Utf8VersCp1252("A\tA\tA\r\nB\tOM1\tOM1\r\nC\tB\tA\r\n"));
  ASSERT_TRUE(d.LireLesDestinations(dossier.chemin()));
  dossier.ecrire("Destinations.txt", Utf8VersCp1252("D\tC\tA\r\n"));
  ASSERT_TRUE(d.LireLesDestinations(dossier.chemin()));
  ASSERT_EQ(d.ComboInternational.size(), 1u);
  EXPECT_EQ(d.ComboInternational[0].Nom, "D");
  EXPECT_TRUE(d.ComboDomTom.empty());
  EXPECT_EQ(d.GrilleDestinations.lignes(), 2);
  EXPECT_EQ(d.GrilleDestinations.cellule(0, 1), "Colis");
  EXPECT_EQ(d.GrilleDestinations.cellule(0, 4), "Suivie");
}

TEST(LireLesDestinations, FichierAbsentEstUneErreurQuiLeNommeEtGardeLesListes)
{
  DossierTemporaire dossier;
  Destinations d;
  d.ComboInternational.push_back({"Gardé", "A", "A", "", ""});
  const Resultat<Avertissements> r = d.LireLesDestinations(dossier.chemin());
  ASSERT_FALSE(r);
  EXPECT_EQ(r.erreur().message,
            "Le fichier " + (dossier / "Destinations.txt").string() + " est introuvable");
  EXPECT_EQ(r.erreur().titre, "Application incomplète");
  EXPECT_EQ(d.ComboInternational.size(), 1u);
}

// A control character in a field (a NUL a disk left, a binary copy) stops the reading, named
// by file, line and column; the lists in use stay as they were.
TEST(LireLesDestinations, CaractereDeControleRefuseAvecSaPosition)
{
  struct Cas
  {
    const char* nom;
    std::string ligne2;
    std::size_t colonne;
  };
  const Cas cas[] = {
      {"nom", std::string("Alle\0magne\tA\tA", 14), 1},
      {"code", "Allemagne\tA\x01\tA", 2},
      {"au-delà de la quatrième tabulation", "Allemagne\tA\tA\t\tLSA\t\x7f", 5},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    DossierTemporaire dossier;
    dossier.ecrire("Destinations.txt", "Belgique\tA\tA\r\n" + c.ligne2 + "\r\n");
    Destinations d;
    d.ComboInternational.push_back({"Gardé", "A", "A", "", ""});
    const Resultat<Avertissements> r = d.LireLesDestinations(dossier.chemin());
    ASSERT_FALSE(r);
    EXPECT_EQ(r.erreur().message.rfind("Le fichier " + (dossier / "Destinations.txt").string() +
                                           ", ligne 2, colonne " + std::to_string(c.colonne) +
                                           " : le champ contient un caractère de contrôle",
                                       0),
              0u)
        << r.erreur().message;
    ASSERT_EQ(d.ComboInternational.size(), 1u);
    EXPECT_EQ(d.ComboInternational[0].Nom, "Gardé");
  }
  // The TABs beyond the fourth belong to the tracked code: no refusal for them.
  EXPECT_EQ(lire("Allemagne\tA\tA\t\tLSA\tsuite\r\n").ComboInternational.size(), 1u);
}

TEST(LireLesDestinations, SauverEcritCinqChampsSansTitre)
{
  DossierTemporaire dossier;
  dossier.ecrire("Destinations.txt", Utf8VersCp1252("Réunion\tOM1\tOM2\r\n"));
  Destinations d;
  ASSERT_TRUE(d.LireLesDestinations(dossier.chemin()));
  const Tarifs tarifs;
  ASSERT_TRUE(tarifs.SauverLesTarifs(dossier.chemin(), d.GrilleDestinations));
  EXPECT_EQ(lireFichier(dossier / "Destinations.txt"), "R\xE9union\tOM1\tOM2\t\t\r\n");
}

TEST(Choisie, IndexHorsListeDonneDesCodesVides)
{
  const std::vector<Destination> liste{{"A", "B", "C", "D", "E"}};
  EXPECT_EQ(Destinations::Choisie(liste, 0).CodeLettre, "C");
  EXPECT_EQ(Destinations::Choisie(liste, -1), Destination{});
  EXPECT_EQ(Destinations::Choisie(liste, 1), Destination{});
}

} // namespace
} // namespace oblitrix
