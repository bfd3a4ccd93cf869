// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TraitGrave.h"

#include <QPainter>

namespace oblitrix {

TraitGrave::TraitGrave(QWidget* parent) : QWidget(parent) {}

void TraitGrave::paintEvent(QPaintEvent*)
{
  QPainter peintre(this);
  peintre.fillRect(0, 0, width(), 1, Qt::black);
  peintre.fillRect(0, height() - 1, width(), 1, Qt::white);
}

} // namespace oblitrix
