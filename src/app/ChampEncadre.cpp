// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ChampEncadre.h"

#include <QPainter>

namespace oblitrix {

namespace {
const QColor GrisBordure(0x80, 0x80, 0x80);
}

ChampEncadre::ChampEncadre(const QColor& fond, const QColor& texte, QWidget* parent)
    : QLineEdit(parent)
{
  setFrame(false);
  // The text keeps clear of the border.
  setTextMargins(1, 1, 1, 1);
  QPalette p = palette();
  for (const auto groupe : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    p.setColor(groupe, QPalette::Base, fond);
    p.setColor(groupe, QPalette::Text, texte);
  }
  setPalette(p);
}

void ChampEncadre::paintEvent(QPaintEvent* evenement)
{
  QLineEdit::paintEvent(evenement);
  // Filled rather than stroked: the border is one pixel of the layout at every scale.
  QPainter peintre(this);
  const QRect r = rect();
  peintre.fillRect(r.left(), r.top(), r.width(), 1, GrisBordure);
  peintre.fillRect(r.left(), r.bottom(), r.width(), 1, GrisBordure);
  peintre.fillRect(r.left(), r.top(), 1, r.height(), GrisBordure);
  peintre.fillRect(r.right(), r.top(), 1, r.height(), GrisBordure);
}

} // namespace oblitrix
