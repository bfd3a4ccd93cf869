// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Nombres.h"
#include "solver/Solveur.h"
#include "stock/StockTimbres.h"
#include "support/PlateformeEnregistreuse.h"
#include "tariffs/Affranchissement.h"
#include "tariffs/Destinations.h"
#include "tariffs/Tarifs.h"

namespace oblitrix {
namespace {

using test::PlateformeEnregistreuse;

// A rapide letter to France costs 1,40 up to 20 g, 1,45 up to 50 g, 0,58 up to 100 g,
// 2,60 up to 250 g, nothing up to 500 g.
Tarifs tarifsDeTest()
{
  Tarifs tarifs;
  const std::vector<std::pair<std::string, std::string>> lignes = {
      {"20", "1,40"}, {"50", "1,45"}, {"100", "0,58"}, {"250", "2,60"}, {"500", "0,00"}};
  tarifs.GrilleLettreR.fixerCellule(0, 0, "Poids");
  tarifs.GrilleLettreR.fixerCellule(0, 1, "France");
  int r = 1;
  for (const auto& [poids, prix] : lignes) {
    tarifs.GrilleLettreR.fixerCellule(r, 0, poids);
    tarifs.GrilleLettreR.fixerCellule(r, 1, prix);
    ++r;
  }
  return tarifs;
}

using Ligne4 = std::array<std::string, 4>;

class SolveurTest : public ::testing::Test
{
protected:
  SolveurTest() { destinations.ComboDomTom.push_back({"Guadeloupe", "OM1", "OM1", "OM1", "OM1"}); }

  void remplirStock(const std::vector<Ligne4>& lignes)
  {
    int r = 1;
    for (const Ligne4& l : lignes) {
      stock.definirLigne(r++, l);
    }
    stock.Calculertotal();
  }

  // Weight typed, then the launch pressed.
  void lancerPour(const std::string& poids)
  {
    affranchissement.ChangerPoids(poids);
    plateforme = PlateformeEnregistreuse{};
    affranchissement.ClicLancer();
  }

  std::vector<Ligne4> liste() const
  {
    std::vector<Ligne4> lignes;
    for (int r = 1; r < solveur.liste().nombreLignes(); ++r) {
      lignes.push_back({solveur.liste().cellule(r, 0), solveur.liste().cellule(r, 1),
                        solveur.liste().cellule(r, 2), solveur.liste().cellule(r, 3)});
    }
    return lignes;
  }

  std::vector<Ligne4> detail() const
  {
    std::vector<Ligne4> lignes;
    for (int r = 1; r < solveur.detail().nombreLignes(); ++r) {
      lignes.push_back({solveur.detail().cellule(r, 0), solveur.detail().cellule(r, 1),
                        solveur.detail().cellule(r, 2), solveur.detail().cellule(r, 3)});
    }
    return lignes;
  }

  const ZoneSolution& zone() const { return affranchissement.zone(); }

  Tarifs tarifs = tarifsDeTest();
  Destinations destinations;
  PlateformeEnregistreuse plateforme;
  StockTimbres stock;
  Affranchissement affranchissement{tarifs, destinations, plateforme};
  Solveur solveur{affranchissement, stock, plateforme};
};

TEST_F(SolveurTest, LancementAvecSolutions)
{
  remplirStock({{"1,00", "", "2", ""}, {"0,50", "", "3", ""}, {"0,20", "", "5", ""}});
  lancerPour("20");

  EXPECT_EQ(affranchissement.Prix(), "1,40");
  EXPECT_EQ(liste(), (std::vector<Ligne4>{{"1,40", "3", "2", " 1 0 1 .2 0 2"},
                                          {"1,40", "4", "2", " .5 0 2 .2 0 2"}}));
  EXPECT_EQ(solveur.ligneSelectionnee(), 1);
  EXPECT_EQ(detail(), (std::vector<Ligne4>{{"1,00", "", "1", ""}, {"0,20", "", "2", ""}}));
  EXPECT_TRUE(zone().Libelsoluce[0].visible);
  EXPECT_TRUE(zone().Libelsoluce[1].visible);
  EXPECT_EQ(zone().Libelsoluce[1].texte, "1,40");
  EXPECT_FALSE(zone().Libelsoluce[2].visible); // no loss
  EXPECT_FALSE(zone().Libelsoluce[3].visible);
  EXPECT_TRUE(zone().GrilleResultatVisible);
  EXPECT_TRUE(zone().Label23Visible);
  EXPECT_TRUE(zone().CommandeResultatVisible);
  EXPECT_TRUE(zone().ImprimersolutionVisible);
  EXPECT_EQ(plateforme.sons, 2);
  EXPECT_EQ(plateforme.pointeur, (std::vector<bool>{true, false}));
  EXPECT_FALSE(solveur.occupe());
}

TEST_F(SolveurTest, PerteAfficheeEtSolutionChoisie)
{
  remplirStock({{"1,00", "", "2", ""}, {"0,50", "", "3", ""}, {"0,20", "", "5", ""}});
  lancerPour("50");

  EXPECT_EQ(zone().Libelsoluce[1].texte, "1,60");
  EXPECT_TRUE(zone().Libelsoluce[2].visible);
  EXPECT_TRUE(zone().Libelsoluce[3].visible);
  EXPECT_EQ(zone().Libelsoluce[3].texte, "-0,15");

  solveur.ClicListe(2, 0);
  EXPECT_EQ(solveur.ligneSelectionnee(), 2);
  EXPECT_EQ(detail(), (std::vector<Ligne4>{{"0,50", "", "2", ""}, {"0,20", "", "3", ""}}));
}

TEST_F(SolveurTest, TimbresEnFrancsEtAValiditePermanente)
{
  remplirStock({{"0,50", "", "4", ""}, {"", "1", "10", ""}, {"0,01", "", "20", ""}});
  lancerPour("100");
  ASSERT_EQ(liste().size(), 2u);
  solveur.ClicListe(2, 0);
  EXPECT_EQ(detail(), (std::vector<Ligne4>{{"", "1,00", "3", ""}, {"0,01", "", "12", ""}}));

  stock.vider();
  remplirStock({{"0.58", "", "5", "20g prioritaire"}, {"0,58", "", "5", "autre"}});
  lancerPour("100");
  EXPECT_EQ(detail(), (std::vector<Ligne4>{{"0,58", "", "1", "20g prioritaire"}}));
}

TEST_F(SolveurTest, AucuneSolution)
{
  remplirStock({{"2,00", "", "1", ""}, {"0,10", "", "1", ""}});
  affranchissement.ChangerPoids("20");
  affranchissement.ClicLancer();
  // A solution shown before must not survive a launch that finds none.
  remplirStock({{"0,10", "", "1", ""}});
  plateforme = PlateformeEnregistreuse{};
  affranchissement.ClicLancer();

  EXPECT_FALSE(solveur.liste().contientSolution());
  EXPECT_TRUE(solveur.detail().vide());
  EXPECT_TRUE(zone().GrilleResultatVisible);
  EXPECT_FALSE(zone().CommandeResultatVisible);
  EXPECT_FALSE(zone().ImprimersolutionVisible);
  EXPECT_FALSE(zone().Libelsoluce[0].visible);
  EXPECT_EQ(plateforme.sons, 2);
}

TEST_F(SolveurTest, PasDePrixPasDeRecherche)
{
  for (const char* poids : {"300", "5000"}) { // a price of 0,00, then too heavy
    SCOPED_TRACE(poids);
    remplirStock({{"1,00", "", "10", ""}});
    lancerPour("20");
    ASSERT_TRUE(solveur.liste().contientSolution());

    lancerPour(poids);
    EXPECT_EQ(affranchissement.Prix(), "Inconnu");
    EXPECT_FALSE(zone().GrilleResultatVisible);
    EXPECT_FALSE(zone().Label23Visible);
    EXPECT_FALSE(zone().CommandeResultatVisible);
    EXPECT_FALSE(zone().ImprimersolutionVisible);
    EXPECT_EQ(zone().Libelsoluce[1].texte, "");
    EXPECT_EQ(zone().Libelsoluce[3].texte, "");
    EXPECT_FALSE(zone().Label15.empty());
    EXPECT_EQ(plateforme.sons, 1);
    EXPECT_TRUE(plateforme.pointeur.empty());
  }
}

TEST_F(SolveurTest, DestinationSansTerritoireDonneLeFocusALaListe)
{
  remplirStock({{"1,00", "", "10", ""}});
  lancerPour("20");
  affranchissement.ClicPays(Pays::OutreMer);
  plateforme = PlateformeEnregistreuse{};
  solveur.Lancer();

  EXPECT_EQ(plateforme.focus, "ComboDomTom");
  EXPECT_EQ(plateforme.sons, 1);
  for (int i = 0; i <= 3; ++i) {
    EXPECT_FALSE(zone().Libelsoluce[static_cast<std::size_t>(i)].visible);
  }
  EXPECT_TRUE(zone().Libelsoluce[4].visible);
}

TEST_F(SolveurTest, LancementAutomatique)
{
  remplirStock({{"1,00", "", "2", ""}, {"0,50", "", "3", ""}, {"0,20", "", "5", ""}});
  EXPECT_TRUE(solveur.LancerVisible());
  solveur.AppliquerLancementAuto(true);
  EXPECT_FALSE(solveur.LancerVisible());

  plateforme = PlateformeEnregistreuse{};
  affranchissement.ChangerPoids("50");
  EXPECT_EQ(liste().front()[0], "1,60");
  EXPECT_EQ(plateforme.sons, 2);
  EXPECT_FALSE(affranchissement.BoolAppelAutomatique());

  solveur.AppliquerLancementAuto(false);
  EXPECT_TRUE(solveur.LancerVisible());
  affranchissement.ChangerPoids("20");
  EXPECT_FALSE(solveur.liste().contientSolution()); // emptied, not searched again
}

TEST_F(SolveurTest, TriParEnteteAvecMarques)
{
  remplirStock({{"1,00", "", "2", ""}, {"0,50", "", "3", ""}, {"0,20", "", "5", ""}});
  lancerPour("50"); // (1,60 4 2) then (1,60 5 2)
  const auto nombres = [&] {
    std::vector<std::string> n;
    for (const Ligne4& l : liste()) {
      n.push_back(l[1]);
    }
    return n;
  };

  solveur.ClicListe(0, 1);
  EXPECT_EQ(solveur.liste().entete(1), "Nombre>");
  EXPECT_EQ(nombres(), (std::vector<std::string>{"4", "5"}));
  solveur.ClicListe(0, 1);
  EXPECT_EQ(solveur.liste().entete(1), "Nombre<");
  EXPECT_EQ(nombres(), (std::vector<std::string>{"5", "4"}));
  solveur.ClicListe(0, 0);
  EXPECT_EQ(solveur.liste().entete(1), "Nombre");
  EXPECT_EQ(solveur.liste().entete(0), "Valeur>");
  // The detail shown does not follow the sort.
  EXPECT_EQ(detail().front()[0], "1,00");

  affranchissement.ClicLancer();
  EXPECT_EQ(solveur.liste().entete(0), "Valeur"); // a search rewrites the headings
}

TEST_F(SolveurTest, DiminuerLeStock)
{
  remplirStock({{"1,00", "", "5", ""}, {"0,20", "", "10", ""}});
  lancerPour("250");
  ASSERT_EQ(detail(), (std::vector<Ligne4>{{"1,00", "", "2", ""}, {"0,20", "", "3", ""}}));
  EXPECT_EQ(stock.TotalEuros(), "7,00");

  std::string question;
  std::string titre;
  EXPECT_TRUE(solveur
                  .CommandeResultatClick([&](std::string_view texte, std::string_view t) {
                    question = texte;
                    titre = t;
                    return false;
                  })
                  .ok());
  // The question names the stamps it will take, as the undo question does.
  EXPECT_EQ(question, "Diminuer le stock de timbres des quantités calculées pour cette "
                      "solution : 2 × 1,00 €, 3 × 0,20 € ?");
  EXPECT_EQ(titre, "Gestion du stock de timbres");
  EXPECT_EQ(stock.cellule(1, 2), "5");
  EXPECT_EQ(stock.cellule(2, 2), "10");
  EXPECT_EQ(solveur.MessageEtat(), "");

  EXPECT_TRUE(
      solveur.CommandeResultatClick([](std::string_view, std::string_view) { return true; }).ok());
  EXPECT_EQ(stock.cellule(1, 2), "3");
  EXPECT_EQ(stock.cellule(2, 2), "7");
  EXPECT_EQ(stock.TotalEuros(), "4,40");
  EXPECT_EQ(solveur.MessageEtat(), "5 timbres retirés du stock");
  EXPECT_EQ(plateforme.sons, 2 + 1 + 1);
  EXPECT_TRUE(plateforme.messages.empty());

  // The solutions come again from the stock left: the same stamps still pay once more, then
  // what is left (1 × 1,00 and 4 × 0,20) pays nothing and nothing more can be taken.
  ASSERT_EQ(detail(), (std::vector<Ligne4>{{"1,00", "", "2", ""}, {"0,20", "", "3", ""}}));
  EXPECT_TRUE(
      solveur.CommandeResultatClick([](std::string_view, std::string_view) { return true; }).ok());
  EXPECT_EQ(stock.cellule(1, 2), "1");
  EXPECT_EQ(stock.cellule(2, 2), "4");
  EXPECT_FALSE(solveur.liste().contientSolution());
  EXPECT_TRUE(detail().empty());
  EXPECT_FALSE(zone().CommandeResultatVisible);
  EXPECT_FALSE(zone().ImprimersolutionVisible);
  EXPECT_FALSE(zone().Libelsoluce[1].visible);
  EXPECT_TRUE(
      solveur.CommandeResultatClick([](std::string_view, std::string_view) { return true; }).ok());
  EXPECT_EQ(stock.cellule(1, 2), "1");
  EXPECT_EQ(stock.cellule(2, 2), "4");
}

// The counter's fault: 9 stamps of 0,20, a solution of 8 taken, then the stock no longer holds
// them (another window, an edit of the grid). The decrement is refused, naming what is missing,
// before any question, and nothing is taken.
TEST_F(SolveurTest, DiminutionQueLeStockNePeutPlusPayerRefusee)
{
  remplirStock({{"0,20", "", "9", ""}, {"1,00", "", "1", "20g vert"}});
  solveur.FixerRechercheExhaustive(true, 10);
  lancerPour("20"); // 1,40
  ASSERT_FALSE(detail().empty());
  // Whatever solution comes first, the stock then keeps one stamp of 0,20 and no 1,00.
  stock.definirCellule(1, 2, "1");
  stock.definirCellule(2, 2, "0");
  const StockTimbres avant = stock;
  std::string attendu = "Le stock ne contient plus tous les timbres de cette solution : il manque ";
  {
    std::string manque;
    for (const Ligne4& l : detail()) {
      const int voulus = std::stoi(l[2]);
      const int enStock = l[0] == "0,20" ? 1 : 0;
      manque += (manque.empty() ? "" : ", ") + std::to_string(voulus - enStock) + " × " +
                (l[3].empty() ? l[0] + " €" : l[3]) + " (" + std::to_string(enStock) + " en stock)";
    }
    attendu += manque + ". Rien n'a été retiré du stock.";
  }

  bool demande = false;
  const Statut statut = solveur.CommandeResultatClick([&](std::string_view, std::string_view) {
    demande = true;
    return true;
  });
  ASSERT_FALSE(statut.ok());
  EXPECT_EQ(statut.erreur().message, attendu);
  EXPECT_EQ(statut.erreur().titre, "Gestion du stock de timbres");
  EXPECT_FALSE(demande);
  EXPECT_EQ(plateforme.messages, std::vector<std::string>{attendu});
  for (int r = 1; r <= 2; ++r) {
    EXPECT_EQ(stock.ligne(r), avant.ligne(r)) << r;
  }
  // Asked directly, the decrement refuses as well.
  EXPECT_FALSE(solveur.DiminuerLeStock().ok());
  EXPECT_EQ(stock.cellule(1, 2), "1");
  EXPECT_EQ(solveur.MessageEtat(), "");
}

// Two rows of the same value: the solution takes from both, and each loses its own stamps.
TEST_F(SolveurTest, DiminuerDeuxLignesDeMemeValeur)
{
  remplirStock({{"0,50", "", "2", ""}, {"0,50", "", "2", "20g vert"}, {"0,20", "", "3", ""}});
  lancerPour("250"); // 2,60: every pass takes every stamp, whichever row of 0,50 comes first
  for (int r = 1; r < solveur.liste().nombreLignes(); ++r) {
    for (const LigneSoluce& entree : solveur.liste().composition(r)) {
      ASSERT_GE(entree.ligneStock, 1);
      EXPECT_LE(entree.nombre, std::stoi(stock.cellule(entree.ligneStock, 2))) << r;
      EXPECT_EQ(FormatDeuxDecimales(entree.euros), stock.cellule(entree.ligneStock, 0)) << r;
    }
  }
  ASSERT_EQ(solveur.detail().nombreLignes(), 4);
  // The detail names the label of the row each entry comes from.
  for (int d = 1; d < 4; ++d) {
    const int r = solveur.detail().ligneStock(d);
    ASSERT_GE(r, 1);
    EXPECT_EQ(solveur.detail().cellule(d, 3), stock.cellule(r, 3)) << d;
  }
  EXPECT_TRUE(solveur.DiminuerLeStock().ok());
  EXPECT_EQ(stock.cellule(1, 2), "0");
  EXPECT_EQ(stock.cellule(2, 2), "0");
  EXPECT_EQ(stock.cellule(3, 2), "0");
  EXPECT_TRUE(solveur.DiminuerLeStock().ok());
  EXPECT_EQ(stock.cellule(1, 2), "0");
  EXPECT_EQ(stock.cellule(2, 2), "0");
  EXPECT_EQ(stock.TotalEuros(), "0,00");
}

// The exact search prefers a permanent-validity stamp on a tie: the detail shows that row's
// label and the decrement takes from that row, not from the first of the same value.
TEST_F(SolveurTest, LaRechercheExhaustiveGardeLaLignePermanente)
{
  // The search spends the euro stamp of row 2 and keeps the permanent one of row 1, of the same
  // value: the detail and the decrement follow the row it chose, not the first of that value.
  remplirStock({{"0,58", "", "3", "20g prioritaire"}, {"0,58", "", "3", ""}});
  solveur.FixerRechercheExhaustive(true, 6);
  lancerPour("100"); // 0,58
  ASSERT_EQ(detail(), (std::vector<Ligne4>{{"0,58", "", "1", ""}}));
  EXPECT_TRUE(solveur.DiminuerLeStock().ok());
  EXPECT_EQ(stock.cellule(1, 2), "3");
  EXPECT_EQ(stock.cellule(2, 2), "2");
}

// The exact search keeps its answers between two keys of the weight, for the stock as it was:
// once the stock has changed (a row emptied, a permanent-validity stamp revalued as the stock is
// read again under new tariffs, a row marked to keep or no longer), the same price is searched
// again, and a price met again after other weights is answered the same.
TEST_F(SolveurTest, LaRechercheExhaustiveSuitLeStockDUneToucheALAutre)
{
  remplirStock({{"1,40", "", "1", ""}, {"0,70", "", "4", "20g vert"}, {"0,10", "", "9", ""}});
  solveur.FixerRechercheExhaustive(true, 6);
  solveur.AppliquerLancementAuto(true);
  affranchissement.ChangerPoids("20"); // 1,40
  ASSERT_EQ(detail(), (std::vector<Ligne4>{{"1,40", "", "1", ""}}));
  affranchissement.ChangerPoids("50"); // 1,45
  affranchissement.ChangerPoids("20");
  EXPECT_EQ(detail(), (std::vector<Ligne4>{{"1,40", "", "1", ""}}));

  stock.definirCellule(1, StockTimbres::ColonneQuantite, "0");
  affranchissement.ChangerPoids("50");
  affranchissement.ChangerPoids("20");
  EXPECT_EQ(detail(), (std::vector<Ligne4>{{"0,70", "", "2", "20g vert"}}));

  stock.definirCellule(2, StockTimbres::ColonneEuros, "0,75");
  stock.Calculertotal();
  affranchissement.ChangerPoids("50");
  affranchissement.ChangerPoids("20");
  EXPECT_EQ(detail(), (std::vector<Ligne4>{{"0,75", "", "2", "20g vert"}}));
  EXPECT_EQ(zone().Libelsoluce[1].texte, "1,50");

  // The first row back, marked to keep: the search does not offer it.
  stock.definirCellule(1, StockTimbres::ColonneQuantite, "1");
  stock.marquerAGarder(1, true);
  affranchissement.ChangerPoids("50");
  affranchissement.ChangerPoids("20");
  EXPECT_EQ(detail(), (std::vector<Ligne4>{{"0,75", "", "2", "20g vert"}}));
  stock.marquerAGarder(1, false);
  affranchissement.ChangerPoids("50");
  affranchissement.ChangerPoids("20");
  EXPECT_EQ(detail(), (std::vector<Ligne4>{{"1,40", "", "1", ""}}));
}

// When the row the search used has been emptied or changed since, the stamps come from the
// other rows of the same value, in stock order.
TEST_F(SolveurTest, DiminuerPrendAilleursCeQueLaLigneNAPlus)
{
  remplirStock({{"0,50", "", "4", ""}, {"0,50", "", "2", ""}, {"0,50", "", "5", ""}});
  solveur.FixerRechercheExhaustive(true, 6);
  lancerPour("250"); // 2,60: six stamps of 0,50 at most, from the rows of the search
  ASSERT_FALSE(solveur.detail().vide());
  int prisEnTout = 0;
  for (int d = 1; d < solveur.detail().nombreLignes(); ++d) {
    prisEnTout += std::stoi(solveur.detail().cellule(d, 2));
  }
  stock.definirCellule(1, 2, "");
  stock.definirCellule(2, 2, "0");
  stock.definirCellule(3, 2, "11");
  EXPECT_TRUE(solveur.DiminuerLeStock().ok());
  EXPECT_GE(prisEnTout, 3);
  EXPECT_EQ(stock.cellule(1, 2), "");
  EXPECT_EQ(stock.cellule(2, 2), "0");
  EXPECT_EQ(stock.cellule(3, 2), std::to_string(11 - prisEnTout));
}

TEST_F(SolveurTest, DiminuerCompareAuCentimeEtCellulesVides)
{
  remplirStock({{"1,00", "", "5", ""}, {"0,20", "", "10", ""}});
  lancerPour("250"); // 2 × 1,00 + 3 × 0,20
  stock.vider();
  remplirStock({{"", "", "9", ""},       // no value: matches nothing
                {"1", "", "4", ""},      // written without decimals: the first 1,00
                {"1,004", "", "6", ""},  // the same to the cent, but not the first
                {"0.20", "0", "10", ""}, // its franc cell is not empty like the detail's
                {"0,2", "", "10", ""}});
  EXPECT_TRUE(solveur.DiminuerLeStock().ok());
  EXPECT_EQ(stock.cellule(1, 2), "9");
  EXPECT_EQ(stock.cellule(2, 2), "2");
  EXPECT_EQ(stock.cellule(3, 2), "6");
  EXPECT_EQ(stock.cellule(4, 2), "10");
  EXPECT_EQ(stock.cellule(5, 2), "7");
}

TEST_F(SolveurTest, DiminuerSansDetailVisibleNeFaitRien)
{
  remplirStock({{"1,00", "", "5", ""}});
  lancerPour("20");
  lancerPour("5000"); // no price: the detail grid is hidden
  EXPECT_TRUE(solveur.DiminuerLeStock().ok());
  EXPECT_EQ(stock.cellule(1, 2), "5");
}

TEST(CodeDuTimbre, PremiereLigneAvecUneValeurEnEuros)
{
  StockTimbres stock;
  stock.definirLigne(1, {"", "3,93", "1", "ligne en francs"});
  stock.definirLigne(2, {"0,6", "", "1", "20g prioritaire"});
  stock.definirLigne(3, {"0.60", "", "1", "20g vert"});
  stock.definirLigne(4, {"0,80", "5,25", "1", "mixte"});
  EXPECT_EQ(CodeDuTimbre(stock, 0.6, 0), "20g prioritaire");
  EXPECT_EQ(CodeDuTimbre(stock, 0, 3.93), ""); // the franc row has no euro cell
  EXPECT_EQ(CodeDuTimbre(stock, 0, 5.25), "mixte");
  EXPECT_EQ(CodeDuTimbre(stock, 0.61, 0), "");
}

} // namespace
} // namespace oblitrix

namespace oblitrix {
namespace {

TEST_F(SolveurTest, RechercheExhaustiveCocheeOuNon)
{
  remplirStock({{"2,00", "", "1", ""}, {"0,10", "", "1", ""}});
  lancerPour("20"); // 1,40: the greedy passes find nothing
  EXPECT_FALSE(solveur.liste().contientSolution());

  solveur.FixerRechercheExhaustive(true, 40);
  EXPECT_EQ(solveur.MaxTimbres(), 20);
  affranchissement.ClicLancer();
  EXPECT_EQ(liste(), (std::vector<Ligne4>{{"2,00", "1", "1", " 2 0 1"}}));
  EXPECT_EQ(detail(), (std::vector<Ligne4>{{"2,00", "", "1", ""}}));
  EXPECT_EQ(zone().Libelsoluce[3].texte, "-0,60");
  EXPECT_TRUE(zone().CommandeResultatVisible);

  EXPECT_TRUE(
      solveur.CommandeResultatClick([](std::string_view, std::string_view) { return true; }).ok());
  EXPECT_EQ(stock.cellule(1, 2), "0");

  solveur.FixerRechercheExhaustive(false);
  EXPECT_FALSE(solveur.RechercheExhaustiveActive());
}

} // namespace
} // namespace oblitrix
