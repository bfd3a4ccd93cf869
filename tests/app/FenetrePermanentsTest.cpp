// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FenetreDeTest.h"
#include "app/GrilleVue.h"
#include "support/ApplicationTest.h"

#include "solver/DetailSoluce.h"
#include "solver/Solveur.h"
#include "support/LocaleFrancaise.h"

#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolTip>

namespace oblitrix {
namespace {

// The stamps without value of a French drawer, through the whole window.
class FenetrePermanentsTest : public test::FenetreDeTest
{
protected:
  void cliquer(const char* nom) { QTest::mouseClick(controle<QWidget>(nom), Qt::LeftButton); }
  QString texte(const char* nom) const { return controle<QLabel>(nom)->text(); }
};

// A red "Lettre prioritaire" stamp pays a Lettre verte of 20 g alone, and its row says why.
TEST_F(FenetrePermanentsTest, LeTimbreRougePaieSeulUneLettreVerteEtLaBulleDitPourquoi)
{
  test::LocaleFrancaise francaise;
  if (!francaise.disponible()) {
    GTEST_SKIP() << "locale fr_FR.UTF-8 absente (scripts/setup la génère)";
  }
  // 5 × 1,00 €, 10 × 0,20 € and 2 red stamps.
  donnees.ecrire("timbres.txt", "1,00\r\n\r\n5\r\n\r\n0,20\r\n\r\n10\r\n\r\n"
                                "[20PF]\r\n\r\n2\r\n20g prioritaire\r\n");
  demarrer();

  cliquer("OptionEnvoi2");
  ASSERT_EQ(controle<QRadioButton>("OptionEnvoi2")->text(), "Verte");
  ASSERT_EQ(controle<QLineEdit>("Poids")->text(), "20");
  EXPECT_EQ(controle<QLineEdit>("Prix")->text(), "1,52");
  cliquer("Lancer");

  // The first solution is the red stamp alone, at no loss.
  const DetailSoluce& detail = fenetre->solveur().detail();
  ASSERT_EQ(detail.nombreLignes(), 2);
  EXPECT_EQ(detail.cellule(1, 0), "1,52");
  EXPECT_EQ(detail.cellule(1, 2), "1");
  EXPECT_EQ(detail.cellule(1, 3), "20g prioritaire");
  EXPECT_EQ(texte("Libelsoluce1"), "1,52");
  EXPECT_FALSE(controle<QLabel>("Libelsoluce3")->isVisible()); // no loss shown

  // The stock tab: the red stamp's value, and its tooltip under the pointer.
  fenetre->onglets()->setCurrentIndex(1);
  auto* grille = controle<QTableView>("GrilleTimbres");
  EXPECT_EQ(test::cellule(grille, 2, 0), "1,52");
  EXPECT_EQ(test::cellule(grille, 2, 3), "20g prioritaire");
  const QPoint cellule = grille->visualRect(grille->model()->index(2, 3)).center();
  QHelpEvent aide(QEvent::ToolTip, cellule, grille->viewport()->mapToGlobal(cellule));
  QApplication::sendEvent(grille->viewport(), &aide);
  EXPECT_EQ(QToolTip::text(), "Timbre rouge sans valeur : La Poste l'accepte comme une Lettre "
                              "verte de 20 g, soit 1,52 €");
  QToolTip::hideText();
}

// Monaco takes the Lettre verte like France; the withdrawn services say why they are refused.
TEST_F(FenetrePermanentsTest, MonacoPrendLaLettreVerteEtLesRefusDisentLeurRaison)
{
  demarrer();
  cliquer("OptionEnvoi1");
  EXPECT_EQ(controle<QLineEdit>("Prix")->text(), "Inconnu");
  EXPECT_EQ(texte("Label15"), "Affranchissement économique impossible");
  auto* raison = controle<QLabel>("RaisonRefus");
  EXPECT_TRUE(raison->isVisible());
  EXPECT_EQ(raison->text(),
            "La Poste ne vend plus de lettre économique (Ecopli) depuis le 1er janvier 2023.");

  ASSERT_NO_FATAL_FAILURE(choisirDestination("Monaco"));
  cliquer("OptionEnvoi2");
  EXPECT_EQ(controle<QRadioButton>("OptionEnvoi2")->text(), "Verte");
  EXPECT_EQ(controle<QLineEdit>("Prix")->text(), "1,52");
  EXPECT_FALSE(raison->isVisible());

  ASSERT_NO_FATAL_FAILURE(choisirDestination("Allemagne"));
  EXPECT_EQ(controle<QRadioButton>("OptionEnvoi2")->text(), "Livre");
  EXPECT_EQ(texte("Label15"), "Affranchissement des livres impossible");
  EXPECT_EQ(raison->text(), "La Poste n'envoie plus de livres et brochures à l'étranger depuis "
                            "le 1er juillet 2025.");
}

} // namespace
} // namespace oblitrix
