// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHeaderView>

namespace oblitrix {

// The heading row of a grid whose layout is fixed: its height is set and its columns are given
// their widths, so it never measures its captions to suggest a size. A plain heading measures
// every caption again at each change of the grid, a good part of the window's start.
class EnteteGrille : public QHeaderView
{
  Q_OBJECT

public:
  EnteteGrille(int hauteur, QWidget* parent);

  QSize sizeHint() const override;
};

} // namespace oblitrix
