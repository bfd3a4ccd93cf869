// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPalette>

namespace oblitrix {

// The window's own colours in the desktop's colour scheme. The program draws some cells and
// texts in colours of its own (the pale yellow grids, the blue titles); on a dark scheme each
// becomes a dark colour of the same hue under the scheme's light text, or a light one over the
// scheme's dark background, so that every value stays readable.
class Teintes
{
public:
  // True when the scheme draws light texts over dark backgrounds.
  static bool sombre(const QPalette& palette);
  // A background drawn in this light colour on a light scheme (white gives the scheme's own
  // background of fields and grids).
  static QColor fond(const QPalette& palette, const QColor& clair);
  // A text drawn in this dark colour on a light scheme.
  static QColor texte(const QPalette& palette, const QColor& fonce);
};

} // namespace oblitrix
