// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QPalette>

namespace oblitrix {

// The window is laid out in fixed pixels for a light scheme and a small face: it carries its
// own colours and its own font, whatever the desktop's scheme and font size.
class Apparence
{
public:
  // A light palette, every role set, so that nothing is taken from the desktop's scheme.
  static QPalette palette();
  // The 8-point face the layout is drawn for.
  static QFont police();

  // Gives the application, its tool tips and one window these colours and this font.
  static void appliquerALApplication();
  static void appliquerALaFenetre(QWidget& fenetre, const QColor& fond);
};

} // namespace oblitrix
