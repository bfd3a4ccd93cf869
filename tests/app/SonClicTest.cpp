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

} // namespace
} // namespace oblitrix
