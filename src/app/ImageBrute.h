// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>

namespace oblitrix {

// A picture as the screen draws it, prepared when the program is built: premultiplied ARGB32
// pixels behind a small header. Reading one is a copy, where a PNG costs a decoding at each
// start. The header names the machine's byte order: a file made for another is refused.
//   "OBRT", then four unsigned 32-bit integers: 0x01020304, width, height, 0; then the rows.
class ImageBrute
{
public:
  static QByteArray Encoder(const QImage& image);
  // The picture, or a null image when the bytes are not a picture of this form and machine.
  // The image shares the bytes it is given, which it keeps alive.
  static QImage Decoder(const QByteArray& octets);
};

} // namespace oblitrix
