// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/GrilleVue.h"
#include "support/ApplicationTest.h"

#include <QApplication>
#include <QPoint>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>

namespace oblitrix::test {

// Types text, one key event a character (ASCII only).
inline void taper(QWidget* cible, const char* texte)
{
  QTest::keyClicks(cible, QString::fromLatin1(texte));
}

} // namespace oblitrix::test
