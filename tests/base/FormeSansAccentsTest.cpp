// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/FormeSansAccents.h"

#include <gtest/gtest.h>

namespace oblitrix {
namespace {

TEST(FormeSansAccents, CommeUnePersonneCompare)
{
  const struct
  {
    const char* texte;
    const char* forme;
  } cas[] = {
      {"20g Économique", "20g economique"},
      {"  20g   ÉCONOMIQUE ", "20g economique"},
      {"Île-de-France", "ile-de-france"},
      {"Cœur, Ça", "coeur, ca"},
      {"à\xC2\xA0"
       "côté",
       "a cote"}, // a no-break space is a blank
      {"", ""},
      {"日本", "日本"}, // what it does not know passes as it is
  };
  for (const auto& c : cas) {
    EXPECT_EQ(FormeSansAccents(c.texte), c.forme) << c.texte;
  }
}

} // namespace
} // namespace oblitrix
