// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/ApplicationTest.h"

#include <QApplication>
#include <QPoint>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>

namespace oblitrix::test {

// Clicks a cell of a grid as the user would.
inline void cliquerCellule(QTableWidget* grille, int ligne, int colonne)
{
  grille->scrollToItem(grille->item(ligne, colonne));
  const QRect rect = grille->visualItemRect(grille->item(ligne, colonne));
  QTest::mouseClick(grille->viewport(), Qt::LeftButton, {}, rect.center());
}

// Types text, one key event a character (ASCII only).
inline void taper(QWidget* cible, const char* texte)
{
  QTest::keyClicks(cible, QString::fromLatin1(texte));
}

} // namespace oblitrix::test
