// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/RapportPlanLot.h"

#include "solver/Lot.h"
#include "solver/PlanLot.h"
#include "solver/PlanificateurLot.h"
#include "stock/StockTimbres.h"

#include <gtest/gtest.h>

namespace oblitrix {
namespace {

// The printed plan: each line of the batch with its frankings as the window shows them, a line
// the stock cannot pay said so, and the plan's figures below the table as the command line
// prints them.
TEST(RapportPlanLot, LignesDuLotEtBilan)
{
  StockTimbres stock;
  stock.definirLigne(1, {"1,52", "", "18", ""});
  stock.definirLigne(2, {"1,10", "", "2", ""});
  stock.Calculertotal();
  Lot lot;
  lot.ajouterEnvoi(EnvoiJournal{"Lettre", "France", "Verte", 20.0, 1.52}, 18);
  lot.ajouterEnvoi(EnvoiJournal{"Lettre", "Allemagne", "Rapide", 20.0, 2.10}, 2);
  const PlanLot plan = PlanificateurLot().planifier(lot, stock);
  const PresentationPlan presentation(lot, plan, stock);

  const TableauImprimable tableau = TableauDuPlanLot(lot, presentation);

  ASSERT_EQ(tableau.nombreLignes(), 3u);
  EXPECT_EQ(tableau.lignes[0], (std::vector<std::string>{"Envoi", "Nombre", "Affranchissement"}));
  EXPECT_EQ(tableau.lignes[1], (std::vector<std::string>{"Lettre France Verte 20 g à 1,52 €", "18",
                                                         "18 enveloppes : 1 × 1,52 €"}));
  EXPECT_EQ(tableau.lignes[2], (std::vector<std::string>{"Lettre Allemagne Rapide 20 g à 2,10 €",
                                                         "2", "1 enveloppe : 2 × 1,10 €"}));
  EXPECT_EQ(tableau.alignement(1), Alignement::Droite);
  EXPECT_EQ(tableau.avant, (std::vector<std::string>{"Lot : 20 enveloppes"}));
  EXPECT_EQ(tableau.apres, presentation.Bilan());
  ASSERT_GE(tableau.apres.size(), 5u);
  EXPECT_EQ(tableau.apres[0], "Prix total : 31,56 €");
  EXPECT_EQ(tableau.apres[1], "Timbres utilisés : 20 (18 × 1,52 €, 2 × 1,10 €)");
  EXPECT_EQ(tableau.apres[2], "Surplus total : 0,10 €");
  EXPECT_EQ(tableau.apres[3], "1 enveloppe sans timbres : il manque 2,10 €");

  const DemandeImpression demande = DemandeImpressionPlanLot();
  EXPECT_EQ(demande.question, "Impression du plan du lot ?");
  EXPECT_EQ(demande.titreRapport, "Plan d'affranchissement du lot");
}

} // namespace
} // namespace oblitrix
