// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CurseurPresser.h"

#include "app/Images.h"

#include <QCoreApplication>
#include <QPixmap>
#include <optional>

namespace oblitrix {

namespace {
std::optional<QCursor> curseurPresser;
}

QCursor CurseurPresser()
{
  // Read once: a dozen controls share the picture, and the window starts sooner.
  if (!curseurPresser) {
    const QPixmap image = Images::pixmap(QStringLiteral(":/images/presser.png"));
    curseurPresser = image.isNull() ? QCursor(Qt::PointingHandCursor) : QCursor(image, 8, 24);
    // Let go with the application, while its pixmaps can still be freed.
    qAddPostRoutine([] { curseurPresser.reset(); });
  }
  return *curseurPresser;
}

} // namespace oblitrix
