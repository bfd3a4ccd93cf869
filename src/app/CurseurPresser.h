// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/Images.h"

#include <QCursor>
#include <QPixmap>

namespace oblitrix {

// The pointer of the controls that act when clicked: a pressing hand, hot spot at (8, 24).
inline QCursor CurseurPresser()
{
  const QPixmap image = Images::pixmap(QStringLiteral(":/images/presser.png"));
  if (image.isNull()) {
    return QCursor(Qt::PointingHandCursor);
  }
  return QCursor(image, 8, 24);
}

} // namespace oblitrix
