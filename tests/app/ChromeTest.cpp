// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ApplicationTest.h"

#include "app/Chrome.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWidget>

namespace oblitrix {
namespace {

TEST(ChromeTest, LeContourSuitLaResolutionDeLEcran)
{
  struct Cas
  {
    double echelle;
    int gauche, haut;
    double twipsParPixel;
    RegionFenetre attendu;
  };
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
  const QRegion region = Chrome::regionArrondie(Chrome::CreerRegionFenetre(1, 1, 0, 0));
  EXPECT_FALSE(region.contains(QPoint(0, 0)));
  EXPECT_FALSE(region.contains(QPoint(633, 0)));
  EXPECT_FALSE(region.contains(QPoint(1, 495)));
  EXPECT_TRUE(region.contains(QPoint(317, 1)));
  EXPECT_TRUE(region.contains(QPoint(16, 16)));
  EXPECT_TRUE(region.contains(QPoint(620, 480)));
}

TEST(ChromeTest, SeuleLaBandeDuHautDeplaceLaFenetre)
{
  const std::pair<int, bool> cas[] = {{0, true}, {10, true}, {19, true}, {20, false}, {200, false}};
  for (const auto& [y, attendu] : cas) {
    SCOPED_TRACE(y);
    EXPECT_EQ(Chrome::dansBandeDeplacement(QPoint(300, y)), attendu);
  }
}

class FenetreHabillee : public ::testing::Test
{
protected:
  void SetUp() override
  {
    fenetre.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    fenetre.setFixedSize(634, 497);
    chrome = new Chrome(&fenetre);
    chrome->setTitre(QStringLiteral("Calcul d'oblitrix"));
    fenetre.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre));
  }

  QWidget fenetre;
  Chrome* chrome = nullptr;
};

TEST_F(FenetreHabillee, LeTitreASonOmbre)
{
  EXPECT_EQ(chrome->labelTitre1()->text(), "Calcul d'oblitrix");
  EXPECT_EQ(chrome->labelTitre2()->text(), "Calcul d'oblitrix");
  EXPECT_EQ(chrome->labelTitre2()->pos() - chrome->labelTitre1()->pos(), QPoint(2, 2));
}

TEST_F(FenetreHabillee, RelacherLeBoutonFermerNImporteOuFermeApresLAspectNormal)
{
  QLabel* fermer = chrome->boutonFermer();
  const QPixmap normal = fermer->pixmap();
  QTest::mousePress(fermer, Qt::LeftButton);
  EXPECT_TRUE(chrome->fermerEnfonce());
  EXPECT_NE(fermer->pixmap().toImage(), normal.toImage());
  EXPECT_TRUE(fenetre.isVisible());

  QTest::mouseRelease(fermer, Qt::LeftButton, {}, QPoint(-200, 300));
  EXPECT_FALSE(chrome->fermerEnfonce());
  EXPECT_EQ(fermer->pixmap().toImage(), normal.toImage());
  EXPECT_FALSE(fenetre.isVisible());
}

TEST_F(FenetreHabillee, GlisserLeTitreDeplaceLaFenetre)
{
  // Without a window manager the window follows the mouse itself.
  const QPoint depart = fenetre.pos();
  QTest::mousePress(chrome->labelTitre1(), Qt::LeftButton, {}, QPoint(5, 5));
  QMouseEvent mouvement(QEvent::MouseMove, QPointF(45, 35),
                        chrome->labelTitre1()->mapToGlobal(QPointF(45, 35)), Qt::LeftButton,
                        Qt::LeftButton, {});
  QApplication::sendEvent(chrome->labelTitre1(), &mouvement);
  QTest::mouseRelease(chrome->labelTitre1(), Qt::LeftButton, {}, QPoint(45, 35));
  EXPECT_EQ(fenetre.pos(), depart + QPoint(40, 30));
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
  chrome->MakeTransparent(300);
  chrome->MakeTransparent(-1);
  EXPECT_DOUBLE_EQ(fenetre.windowOpacity(), avant);
}

} // namespace
} // namespace oblitrix
