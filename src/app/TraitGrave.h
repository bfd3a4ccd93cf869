// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace oblitrix {

// An engraved rule: a black line over a white one, across the widget's width.
class TraitGrave : public QWidget
{
  Q_OBJECT

public:
  explicit TraitGrave(QWidget* parent = nullptr);

protected:
  void paintEvent(QPaintEvent* evenement) override;
};

} // namespace oblitrix
