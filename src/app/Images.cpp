// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Images.h"

#include "app/ImageBrute.h"

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QResource>

namespace oblitrix {

namespace {

// ":/images/name.png" is also ":/brutes/name.brute", made from it when the program was built.
QImage lireImage(const QString& chemin)
{
  if (chemin.startsWith(QLatin1String(":/images/")) && chemin.endsWith(QLatin1String(".png"))) {
    const QResource brute(QStringLiteral(":/brutes/") + chemin.sliced(9).chopped(4) +
                          QStringLiteral(".brute"));
    if (brute.isValid()) {
      QImage image = ImageBrute::Decoder(brute.uncompressedData());
      if (!image.isNull()) {
        return image;
      }
    }
  }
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
    QImage grande = lireImage(double_);
    if (!grande.isNull()) {
      grande.setDevicePixelRatio(2);
      icone.addPixmap(QPixmap::fromImage(std::move(grande)));
    }
  }
  QImage simple = lireImage(chemin);
  if (!simple.isNull()) {
    icone.addPixmap(QPixmap::fromImage(std::move(simple)));
  }
  return icone;
}

QPixmap Images::pixmap(const QString& chemin)
{
  return QPixmap::fromImage(lireImage(chemin));
}

} // namespace oblitrix
