// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ImageBrute.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace oblitrix {

namespace {

// Every encoded picture begins with these four bytes, and Decoder refuses anything that does not.
constexpr std::array<char, 4> Signature{'O', 'B', 'R', 'T'};
// This value is written in the machine's own byte order. Read on a machine of the other order it
// comes back different, so Decoder refuses the bytes.
constexpr std::uint32_t OrdreDesOctets = 0x01020304;
// The header is the signature plus four 32-bit fields: 20 bytes before the first row.
constexpr std::size_t TailleEntete = 4 + 4 * sizeof(std::uint32_t);
// Far beyond any picture of the window; keeps the size arithmetic below in range.
constexpr std::uint32_t CoteMaximum = 16384;

} // namespace

QByteArray ImageBrute::Encoder(const QImage& image)
{
  // The conversion gives the exact pixel layout that Decoder later hands to QImage, whatever the
  // source format.
  const QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const std::array<std::uint32_t, 4> entete{OrdreDesOctets,
                                            static_cast<std::uint32_t>(pixels.width()),
                                            static_cast<std::uint32_t>(pixels.height()), 0};
  QByteArray octets(Signature.data(), Signature.size());
  octets.append(reinterpret_cast<const char*>(entete.data()),
                static_cast<qsizetype>(sizeof(entete)));
  // Each row is copied as width * 4 bytes, leaving out any padding at the end of the image's own
  // lines.
  const qsizetype ligne = static_cast<qsizetype>(pixels.width()) * 4;
  for (int y = 0; y < pixels.height(); ++y) {
    octets.append(reinterpret_cast<const char*>(pixels.constScanLine(y)), ligne);
  }
  return octets;
}

QImage ImageBrute::Decoder(const QByteArray& octets)
{
  if (static_cast<std::size_t>(octets.size()) < TailleEntete ||
      std::memcmp(octets.constData(), Signature.data(), Signature.size()) != 0) {
    return {};
  }
  std::array<std::uint32_t, 4> entete{};
  std::memcpy(entete.data(), octets.constData() + Signature.size(), sizeof(entete));
  const auto [ordre, largeur, hauteur, reserve] = entete;
  // Example: a 3 × 2 picture must be exactly 20 + 3 * 2 * 4 = 44 bytes. Any other size is refused,
  // so the image never reads past the bytes.
  if (ordre != OrdreDesOctets || largeur == 0 || hauteur == 0 || largeur > CoteMaximum ||
      hauteur > CoteMaximum ||
      static_cast<std::size_t>(octets.size()) !=
          TailleEntete + std::size_t{largeur} * hauteur * 4) {
    return {};
  }
  // The image reads the pixels where they are; its last copy lets the bytes go.
  auto* garde = new QByteArray(octets);
  return QImage(
      reinterpret_cast<const uchar*>(garde->constData() + TailleEntete), static_cast<int>(largeur),
      static_cast<int>(hauteur), static_cast<qsizetype>(largeur) * 4,
      QImage::Format_ARGB32_Premultiplied,
      [](void* donnees) { delete static_cast<QByteArray*>(donnees); }, garde);
}

} // namespace oblitrix
