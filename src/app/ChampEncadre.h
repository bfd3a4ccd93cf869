// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QLineEdit>

namespace oblitrix {

// A field in colours of its own inside a flat one-pixel grey border, as the weight and the
// price are shown: painted here rather than through a style sheet, which costs the window's
// start a style of its own for each field.
class ChampEncadre : public QLineEdit
{
  Q_OBJECT

public:
  ChampEncadre(const QColor& fond, const QColor& texte, QWidget* parent = nullptr);

protected:
  void paintEvent(QPaintEvent* evenement) override;
};

} // namespace oblitrix
