// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Teintes.h"

#include <algorithm>

namespace oblitrix {

namespace {
// Lightness of the dark backgrounds and of the light texts (0 to 255): a contrast above 7 with
// the scheme's texts and backgrounds.
constexpr int LumiereFondSombre = 48;
constexpr int LumiereTexteClair = 200;
} // namespace

bool Teintes::sombre(const QPalette& palette)
{
  return palette.color(QPalette::Window).lightness() < 128;
}

QColor Teintes::fond(const QPalette& palette, const QColor& clair)
{
  if (!sombre(palette)) {
    return clair;
  }
  if (clair.hslHue() < 0) {
    return palette.color(QPalette::Base);
  }
  return QColor::fromHsl(clair.hslHue(), std::min(clair.hslSaturation(), 140), LumiereFondSombre);
}

QColor Teintes::texte(const QPalette& palette, const QColor& fonce)
{
  if (!sombre(palette)) {
    return fonce;
  }
  if (fonce.hslHue() < 0) {
    return palette.color(QPalette::WindowText);
  }
  return QColor::fromHsl(fonce.hslHue(), std::max(fonce.hslSaturation(), 160), LumiereTexteClair);
}

} // namespace oblitrix
