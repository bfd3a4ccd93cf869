// SPDX-License-Identifier: GPL-3.0-or-later
// Run while the program is built: each PNG of the window as a picture ready to draw.
// Usage: oblitrix-preparer-images IMAGE.png SORTIE.brute
#include "app/ImageBrute.h"

#include <QFile>
#include <QImageReader>
#include <cstdio>

int main(int argc, char* argv[])
{
  if (argc != 3) {
    std::fprintf(stderr, "Usage : %s IMAGE.png SORTIE.brute\n", argv[0]);
    return 2;
  }
  QImageReader lecteur(QString::fromLocal8Bit(argv[1]), QByteArrayLiteral("png"));
  lecteur.setAutoDetectImageFormat(false);
  const QImage image = lecteur.read();
  if (image.isNull()) {
    std::fprintf(stderr, "%s : %s\n", argv[1], qPrintable(lecteur.errorString()));
    return 1;
  }
  QFile sortie(QString::fromLocal8Bit(argv[2]));
  const QByteArray octets = oblitrix::ImageBrute::Encoder(image);
  if (!sortie.open(QIODevice::WriteOnly) || sortie.write(octets) != octets.size() ||
      !sortie.flush()) {
    std::fprintf(stderr, "%s : %s\n", argv[2], qPrintable(sortie.errorString()));
    return 1;
  }
  return 0;
}
