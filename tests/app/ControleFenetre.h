// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/FrmTimbres.h"

#include <QString>
#include <gtest/gtest.h>

namespace oblitrix::test {

// A named control of the window. The tabs not opened yet are made first, as the window's
// accessors do when the user opens them, so a test can reach any tab's controls.
template <class T> T* ControleFenetre(FrmTimbres& fenetre, const char* nom)
{
  T* trouve = fenetre.findChild<T*>(QString::fromUtf8(nom));
  if (trouve == nullptr) {
    fenetre.ongletStock();
    fenetre.ongletTarifs();
    fenetre.ongletAPropos();
    trouve = fenetre.findChild<T*>(QString::fromUtf8(nom));
  }
  EXPECT_NE(trouve, nullptr) << nom;
  return trouve;
}

} // namespace oblitrix::test
