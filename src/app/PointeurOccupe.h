// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>

namespace oblitrix {

// The busy pointer while a long command works, restored at every exit.
class PointeurOccupe
{
public:
  PointeurOccupe() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~PointeurOccupe() { QApplication::restoreOverrideCursor(); }
  PointeurOccupe(const PointeurOccupe&) = delete;
  PointeurOccupe& operator=(const PointeurOccupe&) = delete;
};

} // namespace oblitrix
