// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ApplicationTest.h"

#include "app/Chrome.h"

#include <QBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWidget>

namespace oblitrix {
namespace {

// Tests the frameless window's chrome: its outline region scaled from twips per pixel and by
// screen scale, the rounded corners, the outline for a given window size, and the strip that drags
// the window. The geometry is checked through functions called without any window. The other tests
// share a fixture that shows a window laid out like the main one, then check the title and its
// shadow, the close and minimize buttons and the opacity bounds.
TEST(ChromeTest, LeContourSuitLaResolutionDeLEcran)
{
  struct Cas
  {
    double echelle;
    int gauche, haut;
    double twipsParPixel;
    RegionFenetre attendu;
  };
  // At 15 twips per pixel the outline is 636 by 500 with 32-pixel corners. At 12 every figure
  // grows by 15/12 = 1.25: 795, 625, 40. The left and top offsets are added to the right and
  // bottom coordinates (646, 520). A scale of 2 doubles them all. At 9.6 the factor is 1.5625, so
  // 636 gives 993.75 and 32 gives exactly 50.
  const Cas cas[] = {
      {1, 0, 0, 15, {0, 0, 636, 500, 32, 32}}, // 96 dpi
      {1, 0, 0, 12, {0, 0, 795, 625, 40, 40}}, // 120 dpi
      {1, 10, 20, 15, {10, 20, 646, 520, 32, 32}}, {2, 0, 0, 15, {0, 0, 1272, 1000, 64, 64}},
      {1, 0, 0, 9.6, {0, 0, 994, 781, 50, 50}}, // 150 dpi: 993.75 and 781.25 rounded
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.twipsParPixel);
    EXPECT_EQ(Chrome::CreerRegionFenetre(c.echelle, c.echelle, c.gauche, c.haut, c.twipsParPixel,
                                         c.twipsParPixel),
              c.attendu);
  }
}

TEST(ChromeTest, LeContourNeCoupeQueLesCoins)
{
  // The far corner pixels fall outside the rounded corners, while the top edge's middle and points
  // well inside the edges stay in.
  const QRegion region = Chrome::regionArrondie(Chrome::CreerRegionFenetre(1, 1, 0, 0));
  EXPECT_FALSE(region.contains(QPoint(0, 0)));
  EXPECT_FALSE(region.contains(QPoint(633, 0)));
  EXPECT_FALSE(region.contains(QPoint(1, 495)));
  EXPECT_TRUE(region.contains(QPoint(317, 1)));
  EXPECT_TRUE(region.contains(QPoint(16, 16)));
  EXPECT_TRUE(region.contains(QPoint(620, 480)));
}

// A window grown with its font keeps the corners of the usual one, its outline a little
// beyond its right and bottom edges.
TEST(ChromeTest, LeContourSuitLaTailleDeLaFenetre)
{
  EXPECT_EQ(Chrome::regionPour(QSize(634, 497)), Chrome::CreerRegionFenetre(1, 1, 0, 0));
  // The outline is 2 pixels wider and 3 taller than the window: 634 by 497 gives 636 by 500, and
  // 820 by 630 gives 822 by 633, with unchanged 32-pixel corners.
  EXPECT_EQ(Chrome::regionPour(QSize(820, 630)), (RegionFenetre{0, 0, 822, 633, 32, 32}));
}

TEST(ChromeTest, SeuleLaBandeDuHautDeplaceLaFenetre)
{
  // With no height given, y from 0 to 19 drags and 20 does not, so the default strip is 20 pixels
  // tall.
  const std::pair<int, bool> cas[] = {{0, true}, {10, true}, {19, true}, {20, false}, {200, false}};
  for (const auto& [y, attendu] : cas) {
    SCOPED_TRACE(y);
    EXPECT_EQ(Chrome::dansBandeDeplacement(QPoint(300, y)), attendu);
  }
  // A title strip made taller by a large font moves the window over all its height.
  EXPECT_TRUE(Chrome::dansBandeDeplacement(QPoint(300, 26), 30));
  EXPECT_FALSE(Chrome::dansBandeDeplacement(QPoint(300, 31), 30));
}

class FenetreHabillee : public ::testing::Test
{
protected:
  void SetUp() override
  {
    fenetre.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // 634 by 497 is the size whose outline is the usual one.
    fenetre.setFixedSize(634, 497);
    chrome = new Chrome(&fenetre);
    // Laid out as the main window lays it out.
    auto* disposition = new QVBoxLayout(&fenetre);
    disposition->setContentsMargins(3, 0, 4, 6);
    disposition->addLayout(chrome->bandeau());
    disposition->addStretch();
    chrome->setTitre(QStringLiteral("Calcul d'oblitrix"));
    fenetre.show();
    // An ASSERT in SetUp ends the test there if the window never shows.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre));
  }

  QWidget fenetre;
  Chrome* chrome = nullptr;
};

TEST_F(FenetreHabillee, LeTitreASonOmbre)
{
  EXPECT_EQ(chrome->labelTitre1()->text(), "Calcul d'oblitrix");
  EXPECT_EQ(chrome->labelTitre2()->text(), "Calcul d'oblitrix");
  // The shadow's text two pixels right of and below the caption's.
  const auto debutTexte = [this](QLabel* label) {
    return label->mapTo(&fenetre, label->contentsRect().topLeft());
  };
  // The content rectangle's corner is mapped into the window, so the labels' own margins count in
  // the 2-pixel offset.
  EXPECT_EQ(debutTexte(chrome->labelTitre2()) - debutTexte(chrome->labelTitre1()), QPoint(2, 2));
  // The caption lies above its shadow.
  EXPECT_GT(fenetre.children().indexOf(chrome->labelTitre1()),
            fenetre.children().indexOf(chrome->labelTitre2()));
}

TEST_F(FenetreHabillee, RelacherLeBoutonFermerNImporteOuFermeApresLAspectNormal)
{
  QToolButton* fermer = chrome->boutonFermer();
  const auto image = [fermer] { return fermer->icon().pixmap(fermer->iconSize()).toImage(); };
  const QImage normal = image();
  QTest::mousePress(fermer, Qt::LeftButton);
  EXPECT_TRUE(chrome->fermerEnfonce());
  EXPECT_NE(image(), normal);
  EXPECT_TRUE(fenetre.isVisible());

  // The release falls far outside the button, yet the window still closes, and the picture is back
  // to normal first.
  QTest::mouseRelease(fermer, Qt::LeftButton, {}, QPoint(-200, 300));
  EXPECT_FALSE(chrome->fermerEnfonce());
  EXPECT_EQ(image(), normal);
  EXPECT_FALSE(fenetre.isVisible());
}

TEST_F(FenetreHabillee, GlisserLeTitreDeplaceLaFenetre)
{
  // Without a window manager the window follows the mouse itself.
  const QPoint depart = fenetre.pos();
  // Pressed at (5, 5) and moved to (45, 35), the window must shift by (40, 30).
  QTest::mousePress(chrome->labelTitre1(), Qt::LeftButton, {}, QPoint(5, 5));
  QMouseEvent mouvement(QEvent::MouseMove, QPointF(45, 35),
                        chrome->labelTitre1()->mapToGlobal(QPointF(45, 35)), Qt::LeftButton,
                        Qt::LeftButton, {});
  QApplication::sendEvent(chrome->labelTitre1(), &mouvement);
  QTest::mouseRelease(chrome->labelTitre1(), Qt::LeftButton, {}, QPoint(45, 35));
  EXPECT_EQ(fenetre.pos(), depart + QPoint(40, 30));
}

TEST_F(FenetreHabillee, LeTitreAGaucheLesBoutonsADroite)
{
  // Whatever the window's width, the close picture stays in its top right corner.
  for (const int largeur : {634, 900}) {
    SCOPED_TRACE(largeur);
    fenetre.setFixedSize(largeur, 497);
    // setFixedSize does not place the children at once; activate lays them out now, so the
    // geometry read next is current.
    fenetre.layout()->activate();
    // right() is the last pixel column, so 14 columns remain free on the right.
    EXPECT_EQ(chrome->boutonFermer()->geometry().right(), largeur - 15);
    EXPECT_LT(chrome->boutonReduire()->geometry().right(), chrome->boutonFermer()->x());
    EXPECT_LT(chrome->labelTitre1()->x(), 20);
  }
}

TEST_F(FenetreHabillee, BoutonReduire)
{
  QTest::mouseClick(chrome->boutonReduire(), Qt::LeftButton);
  EXPECT_TRUE(fenetre.windowState() & Qt::WindowMinimized);
}

TEST_F(FenetreHabillee, PasDOpaciteHorsBornesIgnores)
{
  chrome->MakeTransparent(128);
  const double avant = fenetre.windowOpacity();
  // 300 and -1 must leave the opacity that 128 set.
  chrome->MakeTransparent(300);
  chrome->MakeTransparent(-1);
  EXPECT_DOUBLE_EQ(fenetre.windowOpacity(), avant);
}

} // namespace
} // namespace oblitrix
