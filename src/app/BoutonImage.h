// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QToolButton>

namespace oblitrix {

// A picture that acts as a button: only its picture is drawn, centred, with no frame and no
// background whatever its state. Painted here rather than through a style sheet, which would
// give each such button a style of its own to parse and polish while the window starts.
class BoutonImage : public QToolButton
{
  Q_OBJECT

public:
  explicit BoutonImage(QWidget* parent = nullptr);

protected:
  void paintEvent(QPaintEvent* evenement) override;
};

} // namespace oblitrix
