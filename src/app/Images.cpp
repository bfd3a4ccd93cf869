// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Images.h"

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>

namespace oblitrix {

namespace {

QImage lirePng(const QString& chemin)
{
  QImageReader lecteur(chemin, QByteArrayLiteral("png"));
  lecteur.setAutoDetectImageFormat(false);
  return lecteur.read();
}

} // namespace

QIcon Images::icone(const QString& chemin)
{
  QIcon icone;
  // The larger picture only where a screen needs it: the window's skin alone is 5 MB at 2×.
  if (qGuiApp != nullptr && qGuiApp->devicePixelRatio() > 1 &&
      chemin.endsWith(QLatin1String(".png"))) {
    QString double_ = chemin;
    double_.insert(double_.size() - 4, QLatin1String("@2x"));
    QImage grande = lirePng(double_);
    if (!grande.isNull()) {
      grande.setDevicePixelRatio(2);
      icone.addPixmap(QPixmap::fromImage(std::move(grande)));
    }
  }
  QImage simple = lirePng(chemin);
  if (!simple.isNull()) {
    icone.addPixmap(QPixmap::fromImage(std::move(simple)));
  }
  return icone;
}

QPixmap Images::pixmap(const QString& chemin)
{
  return QPixmap::fromImage(lirePng(chemin));
}

} // namespace oblitrix
