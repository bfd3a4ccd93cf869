// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ApplicationTest.h"

#include "app/Apparence.h"
#include "app/GrilleSimple.h"

#include <QAccessible>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QToolTip>
#include <memory>

namespace oblitrix {
namespace {

// Three columns, the last one hidden, as the list of solutions has them.
class GrilleSimpleTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    fenetre = std::make_unique<QWidget>();
    Apparence::appliquerALaFenetre(*fenetre, QColor(192, 192, 192));
    fenetre->resize(300, 200);
    grille = new GrilleSimple(3, fenetre.get());
    grille->setGeometry(8, 8, 213, 153);
    const int largeurs[] = {62, 58, 72};
    const char* entetes[] = {"Valeur", "Nombre", "Caché"};
    for (int c = 0; c < 3; ++c) {
      grille->definirLargeur(c, largeurs[c]);
      grille->definirEntete(c, QString::fromUtf8(entetes[c]));
    }
    grille->cacherColonne(2);
    fenetre->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fenetre.get()));
  }

  static std::vector<GrilleSimple::Ligne> lignes(int nombre)
  {
    std::vector<GrilleSimple::Ligne> resultat;
    for (int l = 0; l < nombre; ++l) {
      resultat.push_back({{QStringLiteral("%1,00").arg(l), true},
                          {QStringLiteral("timbre %1").arg(l), false},
                          {QStringLiteral("caché %1").arg(l), false}});
    }
    return resultat;
  }

  std::unique_ptr<QWidget> fenetre;
  GrilleSimple* grille = nullptr;
};

// The grid is painted as the style's table view paints the same texts in the same places: the
// frame, the captions, the empty end of the heading, the cells and their lines, the chosen row.
TEST_F(GrilleSimpleTest, SePeintCommeUneTableDuStyle)
{
  auto* table = new QTableWidget(fenetre.get());
  table->setGeometry(grille->geometry());
  table->horizontalHeader()->setFixedHeight(GrilleSimple::HauteurEntete);
  table->horizontalHeader()->setHighlightSections(false);
  table->verticalHeader()->hide();
  table->verticalHeader()->setDefaultSectionSize(GrilleSimple::HauteurLigne);
  table->setColumnCount(3);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setWordWrap(false);
  for (int c = 0; c < 3; ++c) {
    table->setColumnWidth(c, c == 0 ? 62 : c == 1 ? 58 : 72);
    table->setHorizontalHeaderItem(c, new QTableWidgetItem(grille->entete(c)));
  }
  table->setColumnHidden(2, true);
  // The same rows in both, the given one chosen.
  const auto remplir = [&](int nombre, int choisie) {
    const auto contenu = lignes(nombre);
    table->setRowCount(nombre);
    for (int l = 0; l < nombre; ++l) {
      for (int c = 0; c < 3; ++c) {
        const auto& cellule = contenu[static_cast<std::size_t>(l)][static_cast<std::size_t>(c)];
        auto* item = new QTableWidgetItem(cellule.texte);
        item->setTextAlignment(Qt::AlignVCenter |
                               (cellule.aDroite ? Qt::AlignRight : Qt::AlignLeft));
        table->setItem(l, c, item);
      }
    }
    table->selectRow(choisie);
    grille->definirLignes(contenu);
    grille->choisirLigne(choisie);
  };
  remplir(4, 1);
  table->show();

  const auto differences = [](const QImage& a, const QImage& b) {
    if (a.size() != b.size()) {
      return -1;
    }
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
      for (int x = 0; x < a.width(); ++x) {
        n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
      }
    }
    return n;
  };
  // Without the focus, then with it, which shows on the current cell.
  fenetre->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(differences(table->grab().toImage(), grille->grab().toImage()), 0);
  table->setFocus();
  QApplication::processEvents();
  const QImage tableActive = table->grab().toImage();
  grille->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(differences(tableActive, grille->grab().toImage()), 0);

  // More rows than room: the same scroll bar; the last row chosen shows at the bottom, then a
  // row above the ones shown comes to the top.
  for (const int choisie : {29, 10}) {
    SCOPED_TRACE(choisie);
    remplir(30, choisie);
    fenetre->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(differences(table->grab().toImage(), grille->grab().toImage()), 0);
  }
}

TEST_F(GrilleSimpleTest, LeClicSurUneLigneLaChoisitPuisLaSignale)
{
  grille->definirLignes(lignes(3));
  QSignalSpy changees(grille, &GrilleSimple::ligneCouranteChangee);
  QSignalSpy cliquees(grille, &GrilleSimple::celluleCliquee);
  QTest::mouseClick(grille, Qt::LeftButton, {}, grille->rectCellule(2, 1).center());
  EXPECT_EQ(grille->ligneCourante(), 2);
  ASSERT_EQ(changees.size(), 1);
  EXPECT_EQ(changees[0], (QVariantList{2, 1}));
  ASSERT_EQ(cliquees.size(), 1);
  EXPECT_EQ(cliquees[0], (QVariantList{2, 1}));

  // The same row again is a click, not a change.
  QTest::mouseClick(grille, Qt::LeftButton, {}, grille->rectCellule(2, 0).center());
  EXPECT_EQ(changees.size(), 1);
  EXPECT_EQ(cliquees.size(), 2);

  // Below the last row, and on the hidden column's place, nothing happens.
  QTest::mouseClick(grille, Qt::LeftButton, {}, QPoint(20, grille->height() - 10));
  QTest::mouseClick(
      grille, Qt::LeftButton, {},
      QPoint(grille->rectCellule(0, 1).right() + 5, grille->rectCellule(0, 1).center().y()));
  EXPECT_EQ(grille->ligneCourante(), 2);
  EXPECT_EQ(cliquees.size(), 2);
}

// A click is a press and a release on the same cell, even when the rows are given again
// between them, as the window does when a press chooses a solution.
TEST_F(GrilleSimpleTest, LesLignesRedonneesPendantLeClicNeLAnnulentPas)
{
  grille->definirLignes(lignes(3));
  QObject::connect(grille, &GrilleSimple::ligneCouranteChangee, grille, [this](int ligne, int) {
    grille->definirLignes(lignes(3));
    grille->choisirLigne(ligne);
  });
  QSignalSpy cliquees(grille, &GrilleSimple::celluleCliquee);
  const QPoint centre = grille->rectCellule(1, 0).center();
  QTest::mousePress(grille, Qt::LeftButton, {}, centre);
  QTest::mouseRelease(grille, Qt::LeftButton, {}, centre);
  EXPECT_EQ(cliquees.size(), 1);
  EXPECT_EQ(grille->ligneCourante(), 1);

  // Pressed on a cell and released on another: no click.
  QTest::mousePress(grille, Qt::LeftButton, {}, grille->rectCellule(0, 0).center());
  QTest::mouseRelease(grille, Qt::LeftButton, {}, grille->rectCellule(2, 0).center());
  EXPECT_EQ(cliquees.size(), 1);
}

TEST_F(GrilleSimpleTest, LesEntetesNeSeCliquentQueSiDemande)
{
  grille->definirLignes(lignes(2));
  QSignalSpy cliques(grille, &GrilleSimple::enteteClique);
  QTest::mouseClick(grille, Qt::LeftButton, {}, grille->rectEntete(1).center());
  EXPECT_EQ(cliques.size(), 0);

  grille->definirEntetesCliquables(true);
  QTest::mouseClick(grille, Qt::LeftButton, {}, grille->rectEntete(1).center());
  ASSERT_EQ(cliques.size(), 1);
  EXPECT_EQ(cliques[0][0].toInt(), 1);
  EXPECT_EQ(grille->ligneCourante(), -1);

  // Pressed on one caption and released on another: no click.
  QTest::mousePress(grille, Qt::LeftButton, {}, grille->rectEntete(0).center());
  QTest::mouseRelease(grille, Qt::LeftButton, {}, grille->rectEntete(1).center());
  EXPECT_EQ(cliques.size(), 1);
  EXPECT_TRUE(grille->rectEntete(2).isEmpty());
}

TEST_F(GrilleSimpleTest, LeClavierParcourtLesLignesSansSortir)
{
  grille->definirLignes(lignes(20));
  grille->setFocus();
  QSignalSpy changees(grille, &GrilleSimple::ligneCouranteChangee);
  struct Cas
  {
    Qt::Key touche;
    int attendue;
  };
  // The grid shows 7 whole rows under its heading.
  const Cas cas[] = {{Qt::Key_Down, 0},  {Qt::Key_Down, 1},     {Qt::Key_Up, 0},
                     {Qt::Key_Up, 0},    {Qt::Key_PageDown, 7}, {Qt::Key_End, 19},
                     {Qt::Key_Down, 19}, {Qt::Key_PageUp, 12},  {Qt::Key_Home, 0}};
  int signaux = 0;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.touche);
    const int avant = grille->ligneCourante();
    QTest::keyClick(grille, c.touche);
    EXPECT_EQ(grille->ligneCourante(), c.attendue);
    signaux += avant != c.attendue ? 1 : 0;
    EXPECT_EQ(changees.size(), signaux);
    // The current row is always in view.
    EXPECT_FALSE(grille->rectCellule(c.attendue, 0).isEmpty());
  }
}

TEST_F(GrilleSimpleTest, LaBarreNeParaitQueSiLesLignesDebordent)
{
  grille->definirLignes(lignes(7));
  auto* barre = grille->findChild<QScrollBar*>();
  EXPECT_TRUE(barre == nullptr || !barre->isVisible());

  grille->definirLignes(lignes(30));
  barre = grille->findChild<QScrollBar*>();
  ASSERT_NE(barre, nullptr);
  EXPECT_TRUE(barre->isVisible());
  EXPECT_EQ(barre->maximum(), 30 - 7);
  // The cells end where the bar begins.
  EXPECT_LT(grille->rectEntete(1).right(), barre->geometry().left());

  // Scrolled to the end, the last row and its line are flush with the bottom, the row above
  // the seven whole ones shows in part, and the first is gone.
  grille->choisirLigne(29);
  EXPECT_EQ(barre->value(), 23);
  EXPECT_EQ(grille->rectCellule(29, 0).bottom() + 1, grille->contentsRect().bottom());
  EXPECT_EQ(grille->premiereLigneVisible(), 22);
  EXPECT_TRUE(grille->rectCellule(0, 0).isEmpty());
  // Up again by a row: whole rows from the top.
  grille->choisirLigne(22);
  EXPECT_EQ(barre->value(), 22);
  EXPECT_EQ(grille->rectCellule(22, 0).top(), grille->rectEntete(0).bottom() + 1);

  // The wheel scrolls the rows. Rows given again keep the scrolling, which a row chosen inside
  // the view does not move; rows that fit take the bar away.
  QWheelEvent roulette(QPointF(20, 60), grille->mapToGlobal(QPointF(20, 60)), {}, {0, 120},
                       Qt::NoButton, {}, Qt::NoScrollPhase, false);
  QApplication::sendEvent(grille, &roulette);
  const int premiere = grille->premiereLigneVisible();
  EXPECT_LT(premiere, 22);
  grille->definirLignes(lignes(30));
  grille->choisirLigne(premiere + 3);
  EXPECT_EQ(grille->premiereLigneVisible(), premiere);
  grille->definirLignes(lignes(3));
  EXPECT_FALSE(barre->isVisible());
  EXPECT_EQ(grille->premiereLigneVisible(), 0);
  EXPECT_EQ(grille->ligneCourante(), -1);
}

TEST_F(GrilleSimpleTest, LaBulleEstLeTexteEntierSousLePointeur)
{
  grille->definirLignes(lignes(2));
  const QPoint cellule = grille->rectCellule(1, 1).center();
  const QPoint entete = grille->rectEntete(0).center();
  EXPECT_EQ(grille->bulle(cellule), QStringLiteral("timbre 1"));
  EXPECT_EQ(grille->bulle(entete), QString());
  EXPECT_EQ(grille->bulle(QPoint(20, grille->height() - 10)), QString());
  grille->definirBullesEntete(true);
  EXPECT_EQ(grille->bulle(entete), QStringLiteral("Valeur"));

  // The tool tip the pointer brings up is that text.
  QHelpEvent aide(QEvent::ToolTip, cellule, grille->mapToGlobal(cellule));
  QApplication::sendEvent(grille, &aide);
  EXPECT_EQ(QToolTip::text(), QStringLiteral("timbre 1"));
  QToolTip::hideText();
}

TEST_F(GrilleSimpleTest, UnLecteurDEcranLitChaqueLigne)
{
  grille->definirLignes(lignes(3));
  grille->setAccessibleName(QStringLiteral("Solutions"));
  grille->choisirLigne(1);
  QAccessibleInterface* acces = QAccessible::queryAccessibleInterface(grille);
  ASSERT_NE(acces, nullptr);
  EXPECT_EQ(acces->role(), QAccessible::List);
  EXPECT_EQ(acces->text(QAccessible::Name), QStringLiteral("Solutions"));
  ASSERT_EQ(acces->childCount(), 3);
  QAccessibleInterface* ligne = acces->child(1);
  ASSERT_NE(ligne, nullptr);
  EXPECT_EQ(ligne->role(), QAccessible::ListItem);
  EXPECT_EQ(ligne->text(QAccessible::Name), QStringLiteral("Valeur : 1,00, Nombre : timbre 1"));
  EXPECT_TRUE(ligne->state().selected);
  EXPECT_FALSE(acces->child(0)->state().selected);
  EXPECT_EQ(acces->indexOfChild(ligne), 1);
  EXPECT_EQ(acces->childAt(ligne->rect().center().x(), ligne->rect().center().y()), ligne);

  // Fewer rows: the row left over is no longer valid.
  grille->definirLignes(lignes(1));
  EXPECT_EQ(acces->childCount(), 1);
  EXPECT_FALSE(ligne->isValid());
}

} // namespace
} // namespace oblitrix
