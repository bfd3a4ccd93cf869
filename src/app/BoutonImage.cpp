// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/BoutonImage.h"

#include <QPainter>

namespace oblitrix {

BoutonImage::BoutonImage(QWidget* parent) : QToolButton(parent)
{
  setAutoRaise(true);
  setFocusPolicy(Qt::NoFocus);
}

void BoutonImage::paintEvent(QPaintEvent*)
{
  QPainter peintre(this);
  icon().paint(&peintre, rect(), Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
}

} // namespace oblitrix
