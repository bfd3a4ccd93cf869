// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/EnteteGrille.h"

namespace oblitrix {

EnteteGrille::EnteteGrille(int hauteur, QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
  setFixedHeight(hauteur);
}

QSize EnteteGrille::sizeHint() const
{
  // Width and height come from the fixed settings, so no caption is measured.
  return {defaultSectionSize(), height()};
}

} // namespace oblitrix
