// SPDX-License-Identifier: GPL-3.0-or-later
#include "tariffs/Affranchissement.h"

#include "base/Nombres.h"
#include "support/PlateformeEnregistreuse.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace oblitrix {
namespace {

// Every price is unique: 100 x table + column + row / 10, so a price tells its cell.
double prixDe(NomTableau t, int colonne, int ligne)
{
  // Example: column 7, row 1 of the table whose value is 3 gives 307.1. Values stay distinct while
  // columns stay under 100 and rows under 10; these grids have at most 11 columns and 4 rows.
  return 100.0 * static_cast<int>(t) + colonne + ligne / 10.0;
}

// Upper limits in grams for rows 1 to 3. Up to 20 g takes row 1, above 20 up to 50 takes row 2, up
// to 100 takes row 3, and above the last limit no row fits (the France101 case).
const std::vector<int> limitesLettres{20, 50, 100};
// Parcel limits: up to 250, 500 and 1000 g. "1 kg" reads as 1000 and takes row 3.
const std::vector<int> limitesColis{250, 500, 1000};

void remplir(Tarifs& tarifs, NomTableau nom, const std::vector<int>& limites, int colonnes)
{
  TableauTarifs& t = tarifs.tableau(nom);
  // Row 0 holds titles and column 0 holds the limits, so a table with n limits has n + 1 rows.
  // Only the corner title is set here.
  t = TableauTarifs(static_cast<int>(limites.size()) + 1, colonnes);
  t.fixerCellule(0, 0, "Poids");
  for (int r = 1; r <= static_cast<int>(limites.size()); ++r) {
    t.fixerCellule(r, 0, std::to_string(limites[static_cast<std::size_t>(r) - 1]));
    for (int c = 1; c < colonnes; ++c) {
      // Every cell of columns 1 to colonnes - 1 holds a price. A case that expects no price needs
      // an explicit "0,00" or a column beyond the table.
      t.fixerCellule(r, c, FormatDeuxDecimales(prixDe(nom, c, r)));
    }
  }
}

Tarifs tarifsDEssai()
{
  Tarifs t;
  // The widths cover the highest column the cases reach: 9 for tracked letters in LettreR, 7 for
  // books in LettreE, 10 for recommended overseas parcels in ColisR, 6 for zone 2 parcels in
  // ColisE.
  remplir(t, NomTableau::GrilleLettreR, limitesLettres, 10);
  remplir(t, NomTableau::GrilleLettreE, limitesLettres, 8);
  remplir(t, NomTableau::GrilleLettreV, limitesLettres, 6);
  remplir(t, NomTableau::GrilleColisR, limitesColis, 11);
  remplir(t, NomTableau::GrilleColisE, limitesColis, 7);
  // These are the titles of the recommended parcel columns. The cases show level 0 on column 7 and
  // level 2 on column 8 in France, levels 0 and 1 on columns 9 and 10 for Outre-Mer, and a level
  // without a title keeping the plain column.
  t.GrilleColisR.fixerCellule(0, 7, "R1 (16 €)");
  t.GrilleColisR.fixerCellule(0, 8, "R3 (458 €)");
  t.GrilleColisR.fixerCellule(0, 9, "OM11");
  t.GrilleColisR.fixerCellule(0, 10, "OM22");
  t.GrilleLettreE.fixerCellule(1, 1, "0,00"); // économique letter, 20 g, France: not sold
  t.RemplirChoixR();
  return t;
}

Destinations destinationsDEssai()
{
  Destinations d;
  // As the cases use them, the fields after the name are: parcel code, letter code, books code,
  // tracked code. Guadeloupe's OM1 prices letters in column 4 and parcels in column 5. Tahiti has
  // no tracked code, so tracked mail to it is refused.
  d.ComboDomTom = {{"Guadeloupe", "OM1", "OM1", "", "LSO"}, {"Tahiti", "OM2", "OM2", "", ""}};
  // Letter zones A, B and Z fall on columns 2, 3 and 27, and parcel zone C on column 4. LB2 sends
  // books to column 7 of LettreE, other codes to column 6. LS, LSA, LSB and LSO take tracked
  // columns 6 to 9. Empty codes price as column 2.
  d.ComboInternational = {{"Allemagne", "A", "A", "", "LSA"},
                          {"Japon", "C", "B", "LB2", "LSB"},
                          {"Vide", "", "", "", "LS"},
                          {"Loin", "Z", "Z", "", ""},
                          // "@" designates column 1 (France), "?" column 0 (no price).
                          {"Andorre", "@", "@", "", "LS"},
                          {"Royaume-Uni", "?", "A", "", "LSA"}};
  return d;
}

class AffranchissementTest : public ::testing::Test
{
protected:
  Tarifs tarifs = tarifsDEssai();
  Destinations destinations = destinationsDEssai();
  test::PlateformeEnregistreuse plateforme;
  // It is declared after the three objects it is built from, and members are built in declaration
  // order, so they exist before it does.
  Affranchissement a{tarifs, destinations, plateforme};

  // What the solver saw at each automatic launch: the price and the flag.
  std::vector<std::string> prixLances;
  int vidages = 0;

  // The first callback counts each clearing of the results. The second records the price at each
  // automatic launch and checks that the model reports the call as automatic.
  void brancherSolveur(bool lancementAuto)
  {
    a.BrancherSolveur({[this] { ++vidages; },
                       [this] {
                         EXPECT_TRUE(a.BoolAppelAutomatique());
                         prixLances.push_back(a.Prix());
                       }});
    // With false, the tests below show that the solver never launches while the clearing callback
    // still runs.
    a.FixerLancementAuto(lancementAuto);
  }
};

// --- the computation over its outcomes ---

struct CasPrix
{
  const char* nom;
  Format format;
  Pays pays;
  int index; // in the family's list, -1 for none
  Envoi envoi;
  bool recommande;
  int niveau; // ChoixR index
  const char* poids;
  NomTableau tableau;
  // These are the expected column and row. A row of 0 means the weight found no row; a column of 0
  // means the destination gave none.
  int colonne;
  int ligne;
  const char* message; // nullptr when a price is found
};

class CalculerLeTarifCas : public AffranchissementTest,
                           public ::testing::WithParamInterface<CasPrix>
{
};

TEST_P(CalculerLeTarifCas, ChoisitTableauColonneLigneEtAffiche)
{
  const CasPrix& cas = GetParam();
  a.ClicFormat(cas.format);
  // An index picks from the family's list, which also sets the country. -1 only clicks the country
  // and leaves no destination chosen.
  if (cas.pays == Pays::OutreMer && cas.index >= 0) {
    a.ChoisirDomTom(cas.index);
  } else if (cas.pays == Pays::International && cas.index >= 0) {
    a.ChoisirInternational(cas.index);
  } else {
    a.ClicPays(cas.pays);
  }
  // The service is set after the format because switching to a parcel turns Verte and Suivie into
  // Rapide.
  a.ClicEnvoi(cas.envoi);
  a.ClicRecommande(cas.recommande);
  a.ClicNiveau(cas.niveau);
  a.ChangerPoids(cas.poids);

  EXPECT_EQ(a.TableauCalcule(), cas.tableau);
  EXPECT_EQ(a.ColonneCalculee(), cas.colonne);
  EXPECT_EQ(a.LigneCalculee(), cas.ligne);
  const ZoneSolution& z = a.zone();
  // No outcome, priced or refused, leaves the stock command or the print button shown.
  EXPECT_FALSE(z.CommandeResultatVisible);
  EXPECT_FALSE(z.ImprimersolutionVisible);
  if (cas.message == nullptr) {
    // Every cell holds its own value, so a price taken from the wrong cell fails here even when
    // the table, column and row look right.
    EXPECT_EQ(a.Prix(), FormatDeuxDecimales(prixDe(cas.tableau, cas.colonne, cas.ligne)));
    // Tables 3 and 4 are the two parcel grids; the others are letter grids.
    const std::vector<int>& limites =
        static_cast<int>(cas.tableau) == 3 || static_cast<int>(cas.tableau) == 4 ? limitesColis
                                                                                 : limitesLettres;
    // No two prices in a column are equal, so the maximum weight is the row's own limit. For
    // example, France20Virgule5 falls in row 2 and shows "50 grammes".
    EXPECT_EQ(z.Libelsoluce[5].texte,
              std::to_string(limites[static_cast<std::size_t>(cas.ligne) - 1]) + " grammes");
    EXPECT_TRUE(z.GrilleResultatVisible);
    EXPECT_TRUE(z.Label23Visible);
  } else {
    // A refusal shows "Inconnu" as the price and a title that names the service.
    EXPECT_EQ(a.Prix(), "Inconnu");
    EXPECT_EQ(z.Label15, cas.message);
    EXPECT_EQ(z.Libelsoluce[5].texte, "");
    EXPECT_FALSE(z.GrilleResultatVisible);
    EXPECT_FALSE(z.Label23Visible);
  }
}

// One- and two-letter aliases keep each case below on a single line.
constexpr auto L = Format::Lettre;
constexpr auto C = Format::Colis;
constexpr auto F = Pays::France;
constexpr auto OM = Pays::OutreMer;
constexpr auto I = Pays::International;
constexpr auto R = Envoi::Rapide;
constexpr auto E = Envoi::Economique;
constexpr auto O2 = Envoi::Option2;
constexpr auto S = Envoi::Suivie;
constexpr auto LR = NomTableau::GrilleLettreR;
constexpr auto LE = NomTableau::GrilleLettreE;
constexpr auto LV = NomTableau::GrilleLettreV;
constexpr auto CR = NomTableau::GrilleColisR;
constexpr auto CE = NomTableau::GrilleColisE;
constexpr const char* impossible = "Affranchissement impossible";
constexpr const char* rapideImpossible = "Affranchissement rapide impossible";
constexpr const char* ecoImpossible = "Affranchissement économique impossible";
constexpr const char* verteImpossible = "Affranchissement en Lettre verte impossible";

// Each case is reported under its nom. Traced examples: "20,5" and "20.3" both exceed 20 and take
// row 2. "60 g" takes letter row 3. "0,5 kg" is 500 g, parcel row 2. Loin's zone Z gives column
// 27, beyond a 10-column table, so it is refused.
INSTANTIATE_TEST_SUITE_P(
    Cas, CalculerLeTarifCas,
    ::testing::Values(
        // brackets
        CasPrix{"France20", L, F, -1, R, false, 0, "20", LR, 1, 1, nullptr},
        CasPrix{"France20Virgule5", L, F, -1, R, false, 0, "20,5", LR, 1, 2, nullptr},
        CasPrix{"France20Point3", L, F, -1, R, false, 0, "20.3", LR, 1, 2, nullptr},
        CasPrix{"France50", L, F, -1, R, false, 0, "50", LR, 1, 2, nullptr},
        CasPrix{"France100", L, F, -1, R, false, 0, "100", LR, 1, 3, nullptr},
        CasPrix{"France101", L, F, -1, R, false, 0, "101", LR, 1, 0, rapideImpossible},
        CasPrix{"PoidsAvecUnite", L, F, -1, R, false, 0, "60 g", LR, 1, 3, nullptr},
        CasPrix{"ColisEnKilos", C, F, -1, R, false, 0, "1 kg", CR, 1, 3, nullptr},
        CasPrix{"ColisEnMilliers", C, F, -1, R, false, 0, "1 000 g", CR, 1, 3, nullptr},
        CasPrix{"ColisDemiKilo", C, F, -1, R, false, 0, "0,5 kg", CR, 1, 2, nullptr},
        // tables and France columns
        CasPrix{"FranceEconomique", L, F, -1, E, false, 0, "50", LE, 1, 2, nullptr},
        CasPrix{"FranceEconomiquePrixNul", L, F, -1, E, false, 0, "20", LE, 1, 1, ecoImpossible},
        CasPrix{"FranceEconomiqueTropLourd", L, F, -1, E, false, 0, "500", LE, 1, 0, ecoImpossible},
        CasPrix{"FranceVerte", L, F, -1, O2, false, 0, "20", LV, 1, 1, nullptr},
        CasPrix{"FranceVerteTropLourd", L, F, -1, O2, false, 0, "101", LV, 1, 0, verteImpossible},
        CasPrix{"FranceSuivie", L, F, -1, S, false, 0, "20", LR, 6, 1, nullptr},
        CasPrix{"FranceColis", C, F, -1, R, false, 0, "300", CR, 1, 2, nullptr},
        CasPrix{"FranceColisEconomique", C, F, -1, E, false, 0, "20", CE, 1, 1, nullptr},
        CasPrix{"FranceColisTropLourd", C, F, -1, R, false, 0, "1001", CR, 1, 0, rapideImpossible},
        CasPrix{"FranceColisR1", C, F, -1, R, true, 0, "20", CR, 7, 1, nullptr},
        CasPrix{"FranceColisR3", C, F, -1, R, true, 2, "20", CR, 8, 1, nullptr},
        CasPrix{"FranceColisR2SansTitre", C, F, -1, R, true, 1, "20", CR, 1, 1, nullptr},
        CasPrix{"FranceColisNiveauSansCoche", C, F, -1, R, false, 2, "20", CR, 1, 1, nullptr},
        CasPrix{"FranceColisEcoCocheSansCadre", C, F, -1, E, true, 0, "20", CE, 1, 1, nullptr},
        // Outre-Mer
        CasPrix{"OmLettreZone1", L, OM, 0, R, false, 0, "20", LR, 4, 1, nullptr},
        CasPrix{"OmLettreZone2", L, OM, 1, R, false, 0, "20", LR, 5, 1, nullptr},
        CasPrix{"OmVerteZone2", L, OM, 1, O2, false, 0, "20", LV, 5, 1, nullptr},
        CasPrix{"OmEconomiqueZone1", L, OM, 0, E, false, 0, "50", LE, 4, 2, nullptr},
        CasPrix{"OmSuivieLso", L, OM, 0, S, false, 0, "20", LR, 9, 1, nullptr},
        CasPrix{"OmSuivieSansCode", L, OM, 1, S, false, 0, "20", LR, 0, 0, impossible},
        CasPrix{"OmColisZone1", C, OM, 0, R, false, 0, "20", CR, 5, 1, nullptr},
        CasPrix{"OmColisZone2", C, OM, 1, R, false, 0, "20", CR, 6, 1, nullptr},
        CasPrix{"OmColisZone2Niveau2", C, OM, 1, R, true, 1, "20", CR, 10, 1, nullptr},
        CasPrix{"OmColisZone1Niveau1", C, OM, 0, R, true, 0, "20", CR, 9, 1, nullptr},
        CasPrix{"OmColisZone1NiveauSansTitre", C, OM, 0, R, true, 2, "20", CR, 5, 1, nullptr},
        CasPrix{"OmColisEconomique", C, OM, 1, E, false, 0, "20", CE, 6, 1, nullptr},
        CasPrix{"OmSansTerritoireLettre", L, OM, -1, R, false, 0, "20", LR, 4, 1, nullptr},
        CasPrix{"OmSansTerritoireColis", C, OM, -1, R, false, 0, "20", CR, 5, 1, nullptr},
        CasPrix{"OmSansTerritoireSuivie", L, OM, -1, S, false, 0, "20", LR, 0, 0, impossible},
        // International
        CasPrix{"IntlLettreZoneA", L, I, 0, R, false, 0, "20", LR, 2, 1, nullptr},
        CasPrix{"IntlLettreZoneB", L, I, 1, R, false, 0, "20", LR, 3, 1, nullptr},
        CasPrix{"IntlEconomiqueZoneB", L, I, 1, E, false, 0, "20", LE, 3, 1, nullptr},
        CasPrix{"IntlLivresLb2", L, I, 1, O2, false, 0, "20", LE, 7, 1, nullptr},
        CasPrix{"IntlLivresAutreCode", L, I, 0, O2, false, 0, "20", LE, 6, 1, nullptr},
        CasPrix{"IntlSuivieLs", L, I, 2, S, false, 0, "20", LR, 6, 1, nullptr},
        CasPrix{"IntlSuivieLsa", L, I, 0, S, false, 0, "20", LR, 7, 1, nullptr},
        CasPrix{"IntlSuivieLsb", L, I, 1, S, false, 0, "20", LR, 8, 1, nullptr},
        CasPrix{"IntlSuivieSansCode", L, I, 3, S, false, 0, "20", LR, 0, 0, impossible},
        CasPrix{"IntlColisZoneC", C, I, 1, R, false, 0, "20", CR, 4, 1, nullptr},
        CasPrix{"IntlColisCodeVide", C, I, 2, R, false, 0, "20", CR, 2, 1, nullptr},
        CasPrix{"IntlLettreCodeVide", L, I, 2, R, false, 0, "20", LR, 2, 1, nullptr},
        CasPrix{"IntlColisCocheSansCadre", C, I, 0, R, true, 0, "20", CR, 2, 1, nullptr},
        CasPrix{"IntlZoneHorsDuTableau", L, I, 3, R, false, 0, "20", LR, 27, 0, impossible},
        CasPrix{"IntlSansPaysLettre", L, I, -1, R, false, 0, "20", LR, 2, 1, nullptr},
        CasPrix{"IntlSansPaysColis", C, I, -1, R, false, 0, "20", CR, 2, 1, nullptr},
        CasPrix{"IntlSansPaysLivres", L, I, -1, O2, false, 0, "20", LE, 6, 1, nullptr},
        CasPrix{"IntlSansPaysSuivie", L, I, -1, S, false, 0, "20", LR, 0, 0, impossible},
        // a foreign destination at the France prices, every kind of mail
        CasPrix{"IntlPrixFranceLettre", L, I, 4, R, false, 0, "20", LR, 1, 1, nullptr},
        CasPrix{"IntlPrixFranceEconomique", L, I, 4, E, false, 0, "50", LE, 1, 2, nullptr},
        CasPrix{"IntlPrixFranceSuivie", L, I, 4, S, false, 0, "100", LR, 6, 3, nullptr},
        CasPrix{"IntlPrixFranceColis", C, I, 4, R, false, 0, "300", CR, 1, 2, nullptr},
        CasPrix{"IntlPrixFranceColisEco", C, I, 4, E, false, 0, "20", CE, 1, 1, nullptr},
        // there option 2 is the Lettre verte, at the France price, not books
        CasPrix{"IntlPrixFranceVerte", L, I, 4, O2, false, 0, "50", LV, 1, 2, nullptr},
        // parcels refused, letters priced
        CasPrix{"IntlColisSansPrix", C, I, 5, R, false, 0, "20", CR, 0, 0, impossible},
        CasPrix{"IntlColisSansPrixEco", C, I, 5, E, false, 0, "20", CE, 0, 0, impossible},
        CasPrix{"IntlColisSansPrixLettre", L, I, 5, R, false, 0, "20", LR, 2, 1, nullptr}),
    [](const ::testing::TestParamInfo<CasPrix>& info) { return std::string(info.param.nom); });

// Each refusal names its real reason, under a title that names the service asked for.
TEST_F(AffranchissementTest, RefusNommeSaRaison)
{
  using Refus = Affranchissement::Refus;
  // Sets every price row of columns premiere to derniere to "0,00", so the tables no longer price
  // those services.
  const auto vider = [](TableauTarifs& t, int premiere, int derniere) {
    for (int r = 1; r < t.lignes(); ++r) {
      for (int c = premiere; c <= derniere; ++c) {
        t.fixerCellule(r, c, "0,00");
      }
    }
  };
  const struct
  {
    const char* nom;
    std::function<void(Tarifs&, Affranchissement&)> preparer;
    Refus refus;
    const char* titre;
    const char* raison;
  } cas[] = {
      {"EcopliRetire",
       [&](Tarifs& t, Affranchissement& x) {
         // With every economy letter column emptied, the reason is a withdrawn service, even at a
         // weight above every limit.
         vider(t.GrilleLettreE, 1, 7);
         x.ClicEnvoi(Envoi::Economique);
       },
       Refus::ServiceRetire, ecoImpossible,
       "La Poste ne vend plus de lettre économique (Ecopli) depuis le 1er janvier 2023."},
      {"EcopliRetireMemeTropLourd",
       [&](Tarifs& t, Affranchissement& x) {
         vider(t.GrilleLettreE, 1, 7);
         x.ClicEnvoi(Envoi::Economique);
         x.ChangerPoids("500");
       },
       Refus::ServiceRetire, ecoImpossible,
       "La Poste ne vend plus de lettre économique (Ecopli) depuis le 1er janvier 2023."},
      {"LivresRetires",
       [&](Tarifs& t, Affranchissement& x) {
         // Only the two books columns are emptied.
         vider(t.GrilleLettreE, 6, 7);
         x.ChoisirInternational(0);
         x.ClicEnvoi(Envoi::Option2);
       },
       Refus::ServiceRetire, "Affranchissement des livres impossible",
       "La Poste n'envoie plus de livres et brochures à l'étranger depuis le 1er juillet 2025."},
      {"VerteTropLourde",
       [](Tarifs&, Affranchissement& x) {
         x.ClicEnvoi(Envoi::Option2);
         x.ChangerPoids("101");
       },
       Refus::TropLourd, verteImpossible,
       "Au-delà de 100 g, les tarifs de ce service n'ont plus de prix."},
      {"SuivieTropLourde",
       [](Tarifs&, Affranchissement& x) {
         x.ClicEnvoi(Envoi::Suivie);
         x.ChangerPoids("101");
       },
       Refus::TropLourd, "Affranchissement suivi impossible",
       "Au-delà de 100 g, les tarifs de ce service n'ont plus de prix."},
      {"SuivieSansCodeOutreMer",
       [](Tarifs&, Affranchissement& x) {
         // Tahiti has no tracked code.
         x.ChoisirDomTom(1);
         x.ClicEnvoi(Envoi::Suivie);
       },
       Refus::DestinationSansPrix, impossible,
       "Les tarifs n'ont aucun prix vérifié de ce service pour la destination « Tahiti »."},
      {"ColisRoyaumeUni",
       [](Tarifs&, Affranchissement& x) {
         x.ClicFormat(Format::Colis);
         // Royaume-Uni's parcel code "?" gives column 0.
         x.ChoisirInternational(5);
       },
       Refus::DestinationSansPrix, impossible,
       "Les tarifs n'ont aucun prix vérifié de ce service pour la destination « Royaume-Uni »."},
      {"SuivieSansPays",
       [](Tarifs&, Affranchissement& x) {
         // International is set with no country picked from the list.
         x.ClicPays(Pays::International);
         x.ClicEnvoi(Envoi::Suivie);
       },
       Refus::SansDestination, impossible, "Choisissez la destination dans la liste."},
      {"ColisEconomiqueFrance",
       [&](Tarifs& t, Affranchissement& x) {
         // Only the France column of economy parcels is emptied; the other columns keep their
         // prices, so the reason differs from a withdrawn service.
         vider(t.GrilleColisE, 1, 1);
         x.ClicFormat(Format::Colis);
         x.ClicEnvoi(Envoi::Economique);
       },
       Refus::ServiceNonPropose, ecoImpossible,
       "La Poste ne propose pas ce service pour cette destination : les tarifs n'en donnent "
       "aucun prix."},
      {"LettreInternationaleLourde",
       [](Tarifs& t, Affranchissement& x) {
         // Allemagne's zone A keeps only its 20 g price, so at 50 g the reason names the last
         // limit that has a price.
         t.GrilleLettreR.fixerCellule(2, 2, "0,00");
         t.GrilleLettreR.fixerCellule(3, 2, "0,00");
         x.ChoisirInternational(0);
         x.ChangerPoids("50");
       },
       Refus::SansPrixACePoids, rapideImpossible,
       "Pour cette destination, les tarifs n'ont de prix que jusqu'à 20 g."},
      {"TrouDansLaGrille",
       [](Tarifs&, Affranchissement& x) { x.ClicEnvoi(Envoi::Economique); }, // 20 g: 0,00
       Refus::SansPrixACePoids, ecoImpossible,
       "Les tarifs n'ont pas de prix de ce service à ce poids."},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // Each case gets a fresh copy, since the preparations change the tables, and its own model
    // built over that copy.
    Tarifs t = tarifsDEssai();
    Affranchissement x(t, destinations, plateforme);
    c.preparer(t, x);
    // One more computation after all the preparation, so the checks read the state after every
    // change.
    x.CalculerLeTarif();
    EXPECT_EQ(x.Prix(), "Inconnu");
    EXPECT_EQ(x.RaisonDuRefus(), c.refus);
    EXPECT_EQ(x.zone().Label15, c.titre);
    EXPECT_EQ(x.zone().RaisonRefus, c.raison);
    // A price found clears the reason.
    x.ClicFormat(Format::Lettre);
    x.ClicPays(Pays::France);
    x.ClicEnvoi(Envoi::Rapide);
    x.ChangerPoids("20");
    EXPECT_EQ(x.RaisonDuRefus(), Refus::Aucune);
    EXPECT_EQ(x.zone().RaisonRefus, "");
  }
}

TEST_F(AffranchissementTest, OptionDeuxSuitLePaysChoisi)
{
  // With no country chosen yet, International offers books.
  a.ClicPays(Pays::International);
  EXPECT_EQ(a.LegendeOption2(), "Livre");
  a.ChoisirInternational(4); // Andorre: France's prices, the Lettre verte
  EXPECT_EQ(a.LegendeOption2(), "Verte");
  EXPECT_TRUE(a.Image11Visible());
  EXPECT_FALSE(a.Image12Visible());
  a.ClicEnvoi(Envoi::Option2);
  // Verte here means the France Verte table, column 1.
  EXPECT_EQ(a.TableauCalcule(), NomTableau::GrilleLettreV);
  EXPECT_EQ(a.Prix(), FormatDeuxDecimales(prixDe(NomTableau::GrilleLettreV, 1, 1)));
  a.ChoisirInternational(0); // Allemagne: books
  EXPECT_EQ(a.LegendeOption2(), "Livre");
  // Back to books: the table follows at once.
  EXPECT_EQ(a.TableauCalcule(), NomTableau::GrilleLettreE);
  // The reread leaves no destination chosen, as PaysChoisiGardeLeTerritoireDeSaListe shows, and
  // with none chosen International offers books.
  a.DestinationsRelues();
  EXPECT_EQ(a.LegendeOption2(), "Livre");
}

TEST_F(AffranchissementTest, LimitesDecimalesArrondiesAuPair)
{
  TableauTarifs& t = tarifs.GrilleLettreR;
  t = TableauTarifs(4, 2);
  t.fixerCellule(1, 0, "20,5"); // taken as 20
  t.fixerCellule(2, 0, "21,5"); // taken as 22
  t.fixerCellule(3, 0, "100");
  t.fixerCellule(1, 1, "1,00");
  t.fixerCellule(2, 1, "1,00");
  t.fixerCellule(3, 1, "2,00");
  const struct
  {
    const char* poids;
    int ligne;
  } cas[] = {{"20", 1}, {"20,2", 2}, {"22", 2}, {"22,1", 3}, {"100", 3}};
  // 20,2 is above 20 and takes row 2. 22 still fits row 2, whose limit rounds to 22. 22,1 goes to
  // row 3.
  for (const auto& c : cas) {
    a.ChangerPoids(c.poids);
    EXPECT_EQ(a.LigneCalculee(), c.ligne) << c.poids;
  }
  a.ChangerPoids("20");
  // Rows 1 and 2 both cost 1,00, so the 20 g price holds up to row 2, whose limit is shown as
  // written rather than rounded.
  EXPECT_EQ(a.zone().Libelsoluce[5].texte, "21,5 grammes"); // the limit as written
}

TEST_F(AffranchissementTest, LignesVidesEnFinDeTableauNeSontPasDesTranches)
{
  // Three brackets in a table that keeps empty rows below them (its initial size, or a longer
  // file read before).
  tarifs.GrilleLettreR.agrandir(7, 10);
  // Rows 4 to 6 are empty, so 101 g must find no row there instead of taking one of them as a
  // bracket with no limit.
  const struct
  {
    const char* poids;
    int ligne;
  } cas[] = {{"50", 2}, {"100", 3}, {"101", 0}};
  for (const auto& c : cas) {
    a.ChangerPoids(c.poids);
    EXPECT_EQ(a.LigneCalculee(), c.ligne) << c.poids;
  }
  EXPECT_EQ(a.zone().Label15, "Affranchissement rapide impossible");
}

// A weight field that holds no weight shows no price: neither the 1 g price of a prefix
// ("1 kg" read as 1) nor "Inconnu", which would say that the item cannot be sent.
TEST_F(AffranchissementTest, SansPoidsLisiblePasDePrix)
{
  brancherSolveur(true);
  a.ClicFormat(Format::Colis);
  const struct
  {
    const char* texte;
    PoidsSaisi::Etat etat;
  } cas[] = {{"1e3", PoidsSaisi::Etat::Refuse},         {"-5", PoidsSaisi::Etat::Refuse},
             {"abc", PoidsSaisi::Etat::Refuse},         {"0", PoidsSaisi::Etat::Refuse},
             {"1 1,5600 kg", PoidsSaisi::Etat::Refuse}, {"", PoidsSaisi::Etat::Vide}};
  // "1e3", a negative number, letters, zero and a text holding two numbers are all refused; only
  // the empty text counts as Vide.
  for (const auto& c : cas) {
    SCOPED_TRACE(c.texte);
    // A priced weight comes first, so that switching to the bad text is seen as a change.
    a.ChangerPoids("300");
    ASSERT_FALSE(a.Prix().empty());
    // Only the launches caused by the bad text are kept.
    prixLances.clear();
    a.ChangerPoids(c.texte);
    EXPECT_EQ(a.poidsLu().etat, c.etat);
    EXPECT_EQ(a.PoidsRefuse(), c.etat == PoidsSaisi::Etat::Refuse);
    EXPECT_EQ(a.Prix(), "");
    EXPECT_EQ(a.LigneCalculee(), 0);
    const ZoneSolution& z = a.zone();
    // The field's own message takes the title's place; it is never left blank.
    EXPECT_EQ(z.Label15, a.poidsLu().message);
    EXPECT_FALSE(z.Label15.empty());
    EXPECT_EQ(z.Libelsoluce[5].texte, "");
    EXPECT_FALSE(z.GrilleResultatVisible);
    EXPECT_FALSE(z.Label23Visible);
    EXPECT_FALSE(z.CommandeResultatVisible);
    // The solver still runs, and finds no price to pay.
    EXPECT_EQ(prixLances, std::vector<std::string>{""});
  }
  // Once a weight again, the price comes back and the field is no longer marked.
  a.ChangerPoids("1 kg");
  // "1 kg" reads as 1000 g: row 3 of the rapid parcels.
  EXPECT_EQ(a.Prix(), FormatDeuxDecimales(prixDe(CR, 1, 3)));
  EXPECT_FALSE(a.PoidsRefuse());
  EXPECT_DOUBLE_EQ(a.poidsLu().grammes, 1000);
}

TEST_F(AffranchissementTest, TableauDeSesSeulsTitresNaPasDePrix)
{
  // With only a row of titles there is no bracket at all, and the title names no particular
  // service.
  tarifs.GrilleLettreR = TableauTarifs(1, 3);
  a.ChangerPoids("20");
  EXPECT_EQ(a.Prix(), "Inconnu");
  EXPECT_EQ(a.zone().Label15, "Affranchissement impossible");
}

// --- MemePrix ---

TEST(MemePrix, PoidsLePlusLourdAuMemePrix)
{
  // Limits 10 to 70; column 1: 1, 2, 5, 5, 5, 5, 6; column 2: 1, 2, 3, 4, 7, 7, 7.
  TableauTarifs t(8, 3);
  const double col1[] = {1, 2, 5, 5, 5, 5, 6};
  const double col2[] = {1, 2, 3, 4, 7, 7, 7};
  for (int r = 1; r <= 7; ++r) {
    t.fixerCellule(r, 0, std::to_string(r * 10));
    t.fixerCellule(r, 1, FormatDeuxDecimales(col1[r - 1]));
    t.fixerCellule(r, 2, FormatDeuxDecimales(col2[r - 1]));
  }
  const struct
  {
    int nol;
    int noc;
    double p;
    double attendu;
  } cas[] = {
      {3, 1, 5, 60}, {4, 1, 5, 60}, {6, 1, 5, 60}, // the run stops before the last row's price
      {7, 1, 6, 70},                               // a run of one on the last row
      {5, 2, 7, 70},                               // the run reaches the last row
      {1, 1, 1, 10}, {3, 1, 9, 20},                // a price other than the row's: the row before
  };
  // Example: row 3 of column 1 costs 5, as do rows 4 to 6, while row 7 costs 6, so the run ends at
  // row 6 with limit 60. A price of 9 at row 3 matches nothing there, so the answer is row 2's
  // limit, 20.
  for (const auto& c : cas) {
    EXPECT_EQ(Affranchissement::MemePrix(t, c.nol, c.noc, c.p), c.attendu)
        << c.nol << " " << c.noc << " " << c.p;
  }
}

TEST_F(AffranchissementTest, PoidsMaximumSuitLaSerieDePrixEgaux)
{
  // Row 2 gets row 1's price. 5 g falls in row 1, but the same price runs on to row 2, whose limit
  // of 50 is shown.
  tarifs.GrilleLettreR.fixerCellule(2, 1, tarifs.GrilleLettreR.cellule(1, 1));
  a.ChangerPoids("5");
  EXPECT_EQ(a.zone().Libelsoluce[5].texte, "50 grammes");
}

// --- the rules and their cascades ---

TEST_F(AffranchissementTest, EtatInitial)
{
  EXPECT_EQ(a.objet(), ObjetPostal{});
  EXPECT_FALSE(a.FrameRecommandeVisible());
  EXPECT_TRUE(a.Option2Visible());
  EXPECT_EQ(a.LegendeOption2(), "Verte");
  EXPECT_TRUE(a.Image11Visible());
  EXPECT_FALSE(a.Image12Visible());
  EXPECT_TRUE(a.SuivieVisible());
  EXPECT_EQ(a.zone().Libelsoluce[4].texte, "Poids maximum possible :");
  // With no weight typed, the first computation prices the first row of rapid France letters.
  a.CalculerLeTarif();
  EXPECT_EQ(a.Prix(), FormatDeuxDecimales(prixDe(LR, 1, 1)));
}

TEST_F(AffranchissementTest, ColisPendantVertePasseARapideEtMontreLeRecommande)
{
  brancherSolveur(true);
  a.ClicEnvoi(Envoi::Option2);
  // Only the launches caused by the format change are kept.
  prixLances.clear();
  a.ClicFormat(Format::Colis);
  EXPECT_EQ(a.objet().envoi, Envoi::Rapide);
  EXPECT_FALSE(a.Option2Visible());
  EXPECT_FALSE(a.Image11Visible());
  EXPECT_FALSE(a.Image12Visible());
  EXPECT_FALSE(a.SuivieVisible());
  EXPECT_TRUE(a.FrameRecommandeVisible());
  // Rapide's own handling computes first, then the format's.
  const std::string colis = FormatDeuxDecimales(prixDe(CR, 1, 1));
  EXPECT_EQ(prixLances, (std::vector<std::string>{colis, colis}));
}

TEST_F(AffranchissementTest, ColisPendantSuiviePasseARapide)
{
  a.ClicEnvoi(Envoi::Suivie);
  a.ClicFormat(Format::Colis);
  EXPECT_EQ(a.objet().envoi, Envoi::Rapide);
  EXPECT_EQ(a.TableauCalcule(), CR);
  EXPECT_TRUE(a.FrameRecommandeVisible());
}

TEST_F(AffranchissementTest, InternationalPendantVerteDevientLivre)
{
  a.ClicEnvoi(Envoi::Option2);
  EXPECT_EQ(a.TableauCalcule(), LV);
  // International turns Verte into books (LettreE, column 6) without changing the choice; France
  // turns it back.
  a.ClicPays(Pays::International);
  EXPECT_EQ(a.objet().envoi, Envoi::Option2);
  EXPECT_EQ(a.LegendeOption2(), "Livre");
  EXPECT_FALSE(a.Image11Visible());
  EXPECT_TRUE(a.Image12Visible());
  EXPECT_EQ(a.TableauCalcule(), LE);
  EXPECT_EQ(a.ColonneCalculee(), 6);
  a.ClicPays(Pays::France);
  EXPECT_EQ(a.LegendeOption2(), "Verte");
  EXPECT_EQ(a.TableauCalcule(), LV);
}

TEST_F(AffranchissementTest, RecommandeGardeCocheEtNiveauQuandLeCadreSeCache)
{
  a.ClicFormat(Format::Colis);
  a.ClicRecommande(true);
  // Level 2 in France is the R3 column, 8.
  a.ClicNiveau(2);
  EXPECT_EQ(a.ColonneCalculee(), 8);
  // Economy hides the frame and prices column 1 of ColisE. Going back to Rapide finds the tick and
  // the level unchanged.
  a.ClicEnvoi(Envoi::Economique);
  EXPECT_FALSE(a.FrameRecommandeVisible());
  EXPECT_EQ(a.TableauCalcule(), CE);
  EXPECT_EQ(a.ColonneCalculee(), 1);
  a.ClicEnvoi(Envoi::Rapide);
  EXPECT_TRUE(a.FrameRecommandeVisible());
  EXPECT_TRUE(a.objet().recommande);
  EXPECT_EQ(a.objet().indexNiveau, 2);
  EXPECT_EQ(a.TableauCalcule(), CR);
  EXPECT_EQ(a.ColonneCalculee(), 8);
}

TEST_F(AffranchissementTest, TerritoireChoisiDepuisLaFranceChoisitOutreMer)
{
  brancherSolveur(true);
  // Choosing a territory while France is set also switches the country.
  a.ChoisirDomTom(1);
  EXPECT_EQ(a.objet().pays, Pays::OutreMer);
  EXPECT_EQ(a.ColonneCalculee(), 5);
  // The family's handling computes, then the list's own.
  EXPECT_EQ(prixLances.size(), 2u);
  prixLances.clear();
  // Within Outre-Mer, picking a new territory computes once.
  a.ChoisirDomTom(0);
  EXPECT_EQ(prixLances.size(), 1u);
  EXPECT_EQ(a.ColonneCalculee(), 4);
}

TEST_F(AffranchissementTest, PaysChoisiGardeLeTerritoireDeSaListe)
{
  // Each family keeps its own index: choosing Japon does not erase Tahiti.
  a.ChoisirDomTom(1);
  a.ChoisirInternational(1);
  EXPECT_EQ(a.objet().pays, Pays::International);
  EXPECT_EQ(a.DestinationChoisie().Nom, "Japon");
  a.ClicPays(Pays::OutreMer);
  EXPECT_EQ(a.DestinationChoisie().Nom, "Tahiti");
  // Rereading the destinations clears the choices.
  a.DestinationsRelues();
  EXPECT_EQ(a.DestinationChoisie(), Destination{});
}

// The destination table edited and saved: the chosen destination stays chosen by its name,
// follows its parcel code into the other family, and is priced with its new codes at once.
TEST_F(AffranchissementTest, DestinationsModifieesSuiventLeNom)
{
  a.ChoisirInternational(1); // Japon, letters in zone B
  ASSERT_EQ(a.ColonneCalculee(), 3);
  Destinations avant = destinations;
  // Japon now first, in zone A; its old index holds another country.
  destinations.ComboInternational.erase(destinations.ComboInternational.begin() + 1);
  destinations.ComboInternational.insert(destinations.ComboInternational.begin(),
                                         {"Japon", "C", "A", "LB2", "LSB"});
  // Given the table as it was before the edit, the model finds the chosen name and looks it up in
  // the new table: Japon at index 0, letters in zone A, column 2.
  a.DestinationsModifiees(avant);
  EXPECT_EQ(a.objet().indexInternational, 0);
  EXPECT_EQ(a.DestinationChoisie().Nom, "Japon");
  EXPECT_EQ(a.ColonneCalculee(), 2);

  // Its parcel code makes it an Outre-Mer destination: it is chosen there.
  avant = destinations;
  destinations.ComboInternational.erase(destinations.ComboInternational.begin());
  // Japon lands at index 2, after Guadeloupe and Tahiti; its OM2 letter code gives column 5.
  destinations.ComboDomTom.push_back({"Japon", "OM2", "OM2", "", ""});
  a.DestinationsModifiees(avant);
  EXPECT_EQ(a.objet().pays, Pays::OutreMer);
  EXPECT_EQ(a.objet().indexDomTom, 2);
  EXPECT_EQ(a.ColonneCalculee(), 5);

  // A destination gone leaves none chosen in its family.
  avant = destinations;
  // Japon is now gone from both lists.
  destinations.ComboDomTom.pop_back();
  a.DestinationsModifiees(avant);
  EXPECT_EQ(a.objet().indexDomTom, -1);
}

TEST_F(AffranchissementTest, LegendesDesEnvoisAccentuees)
{
  EXPECT_EQ(a.LegendeEnvoi(Envoi::Rapide), "Rapide");
  EXPECT_EQ(a.LegendeEnvoi(Envoi::Economique), "Économique");
  EXPECT_EQ(a.LegendeEnvoi(Envoi::Option2), "Verte");
  EXPECT_EQ(a.LegendeEnvoi(Envoi::Suivie), "Suivie");
  a.ClicPays(Pays::International);
  EXPECT_EQ(a.LegendeEnvoi(Envoi::Option2), "Livre");
}

TEST_F(AffranchissementTest, TaperCentCinquanteCalculeTroisFois)
{
  brancherSolveur(true);
  // The weight is emptied first, so that the first digit counts as a change.
  a.ChangerPoids("");
  prixLances.clear();
  vidages = 0;
  for (const char* texte : {"1", "15", "150"}) {
    a.ChangerPoids(texte);
  }
  const std::string premier = FormatDeuxDecimales(prixDe(LR, 1, 1));
  // 1 g and 15 g both fit the 20 g row; 150 g exceeds 100 and is refused. Each of the three
  // changes clears the results once.
  EXPECT_EQ(prixLances, (std::vector<std::string>{premier, premier, "Inconnu"}));
  EXPECT_EQ(a.zone().Label15, "Affranchissement rapide impossible");
  EXPECT_EQ(vidages, 3);
  // The flag is down again once the automatic launches are over.
  EXPECT_FALSE(a.BoolAppelAutomatique());
}

TEST_F(AffranchissementTest, SansLancementAutoLeSolveurNeTournePas)
{
  brancherSolveur(false);
  // These are results left over from an earlier solution; the computation clears them even without
  // a launch.
  a.zone().Libelsoluce[1].texte = "1,50";
  a.zone().Libelsoluce[3].texte = "0,10";
  a.ChangerPoids("30");
  EXPECT_TRUE(prixLances.empty());
  EXPECT_EQ(vidages, 1);
  EXPECT_EQ(a.zone().Libelsoluce[1].texte, "");
  EXPECT_EQ(a.zone().Libelsoluce[3].texte, "");
  // The weight has not changed since that computation: leaving it computes nothing.
  a.PoidsPerdFocus();
  EXPECT_EQ(vidages, 1);
}

// Leaving the weight computes only a text not yet computed: a click on a listed solution
// takes the focus from the field and must find the list still there.
TEST_F(AffranchissementTest, QuitterLePoidsNeCalculeQuUnTexteNouveau)
{
  brancherSolveur(false);
  a.PoidsPerdFocus(); // never computed yet
  EXPECT_EQ(vidages, 1);
  EXPECT_FALSE(a.Prix().empty());
  a.PoidsPerdFocus();
  EXPECT_EQ(vidages, 1);
  // Typing computes at once; the text typed is now the text last computed.
  a.ChangerPoids("50");
  const int apresCalcul = vidages;
  a.PoidsPerdFocus();
  EXPECT_EQ(vidages, apresCalcul);
  a.ChangerPoids("5");
  a.PoidsPerdFocus();
  // The one extra clearing comes from typing 5; leaving the field after it computes nothing.
  EXPECT_EQ(vidages, apresCalcul + 1);
}

TEST_F(AffranchissementTest, LancerPasseAuSolveurHorsAppelAutomatique)
{
  bool automatique = true;
  // There is no clearing callback here, only the launch, which records the flag it sees.
  a.BrancherSolveur({nullptr, [&] { automatique = a.BoolAppelAutomatique(); }});
  a.ClicLancer();
  EXPECT_FALSE(automatique);
}

TEST_F(AffranchissementTest, ToutesLesIssuesCachentLaCommandeDuStock)
{
  // Rapide to Tahiti finds a price, while Suivie to Tahiti has no tracked code. Both outcomes hide
  // the stock command and print button that were set just before.
  for (Envoi envoi : {Envoi::Rapide, Envoi::Suivie}) {
    a.ChoisirDomTom(1);
    a.zone().CommandeResultatVisible = true;
    a.zone().ImprimersolutionVisible = true;
    a.ClicEnvoi(envoi); // Rapide: a price; Suivie to Tahiti: column 0
    EXPECT_FALSE(a.zone().CommandeResultatVisible);
    EXPECT_FALSE(a.zone().ImprimersolutionVisible);
  }
  EXPECT_EQ(a.zone().Label15, "Affranchissement impossible");
}

TEST_F(AffranchissementTest, ImagesJouentLeClicEtChoisissent)
{
  a.ClicImage(5);
  EXPECT_EQ(a.objet().format, Format::Colis);
  a.ClicImage(13); // hidden for a parcel
  a.ClicImage(11); // hidden for a parcel
  EXPECT_EQ(a.objet().envoi, Envoi::Rapide);
  a.ClicImage(6);
  EXPECT_EQ(a.objet().format, Format::Lettre);
  a.ClicImage(12); // "Livre" is hidden in France
  EXPECT_EQ(a.objet().envoi, Envoi::Rapide);
  a.ClicImage(11);
  EXPECT_EQ(a.objet().envoi, Envoi::Option2);
  a.ClicImage(3);
  EXPECT_EQ(a.objet().pays, Pays::International);
  EXPECT_EQ(a.LegendeOption2(), "Livre");
  a.ClicImage(4);
  EXPECT_EQ(a.objet().pays, Pays::France);
  a.ClicImage(7);
  EXPECT_EQ(a.objet().envoi, Envoi::Economique);
  a.ClicImage(13);
  EXPECT_EQ(a.objet().envoi, Envoi::Suivie);
  a.ClicImage(8);
  EXPECT_EQ(a.objet().envoi, Envoi::Rapide);
  a.ClicImage(1); // not a choice
  // Eight of the twelve clicks choose something. The three clicks on hidden images and the one on
  // image 1 choose nothing, and the list holds exactly eight sounds.
  EXPECT_EQ(plateforme.appels, std::vector<std::string>(8, "son"));
}

TEST_F(AffranchissementTest, ServicesProposesSelonLeFormat)
{
  EXPECT_TRUE(a.EnvoiPropose(Envoi::Option2));
  EXPECT_TRUE(a.EnvoiPropose(Envoi::Suivie));
  a.ClicFormat(Format::Colis);
  // A parcel offers neither Verte nor Suivie, but economy stays on offer.
  EXPECT_FALSE(a.EnvoiPropose(Envoi::Option2));
  EXPECT_FALSE(a.EnvoiPropose(Envoi::Suivie));
  EXPECT_TRUE(a.EnvoiPropose(Envoi::Economique));
}

} // namespace
} // namespace oblitrix
