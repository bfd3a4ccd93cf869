// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Demarrage.h"

#include "support/ApplicationTest.h"

#include <QStringList>
#include <utility>

namespace oblitrix {
namespace {

// Only a command line made of the program name followed by exactly "/U" selects relaunch mode.
// Lowercase, a leading space, an argument after it or another one before it all do not.
TEST(DemarrageTest, SeulExactementSlashUEstLeModeRelance)
{
  const std::pair<QStringList, bool> cas[] = {
      {{"oblitrix", "/U"}, true},   {{"oblitrix"}, false},
      {{"oblitrix", "/u"}, false},  {{"oblitrix", "/U", "x"}, false},
      {{"oblitrix", " /U"}, false}, {{"oblitrix", "--donnees", "/U"}, false},
  };
  for (const auto& [arguments, attendu] : cas) {
    SCOPED_TRACE(arguments.join(' ').toStdString());
    EXPECT_EQ(EstModeRelance(arguments), attendu);
  }
}

} // namespace
} // namespace oblitrix
