// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace oblitrix {

// The window's pictures, from the PNG files of the resources: each at its own size and at twice
// it (name@2x.png, for screens of pixel ratio 2). Each is taken ready to draw from the pictures
// prepared when the program was built (ImageBrute), else read by Qt's own PNG reader only, not
// by guessing: asking Qt to guess a file's format loads every image plugin of the system first.
class Images
{
public:
  // chemin: the picture at its own size, ":/images/name.png"; the icon holds both sizes.
  static QIcon icone(const QString& chemin);
  // One PNG as it is in the resources (a null pixmap when it cannot be read).
  static QPixmap pixmap(const QString& chemin);
};

} // namespace oblitrix
