// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ApplicationTest.h"

#include "app/SonClic.h"

namespace oblitrix {
namespace {

TEST(SonClicTest, JoueSeulementQuandLesSonsSontActifs)
{
  SonClic son;
  son.SonBouton();
  EXPECT_EQ(son.clicsJoues(), 1);
  son.setActif(false);
  son.SonBouton();
  son.SonBouton();
  EXPECT_EQ(son.clicsJoues(), 1);
  son.setActif(true);
  son.SonBouton();
  EXPECT_EQ(son.clicsJoues(), 2);
}

// The playback lives in a module loaded when the sound starts, not linked into the program.
TEST(SonClicTest, LeModuleDeLectureSeChargeALaPreparationSeulementSonsActifs)
{
  SonClic coupe;
  coupe.setActif(false);
  coupe.preparer();
  EXPECT_FALSE(coupe.prepare());
  EXPECT_FALSE(coupe.lecteurCharge());

  SonClic son;
  EXPECT_FALSE(son.lecteurCharge());
  son.preparer();
  EXPECT_TRUE(son.prepare());
  EXPECT_TRUE(son.lecteurCharge());
  // Without an audio output the click is counted and stays silent.
  son.SonBouton();
  EXPECT_EQ(son.clicsJoues(), 1);
}

} // namespace
} // namespace oblitrix
