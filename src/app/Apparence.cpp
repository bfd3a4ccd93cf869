// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Apparence.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QToolTip>
#include <QWidget>
#include <memory>

namespace oblitrix {

QPalette Apparence::palette()
{
  // The style's own palette is fixed in its code, never read from the desktop.
  const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
  QPalette p = fusion != nullptr ? fusion->standardPalette() : QPalette(QColor(239, 239, 239));
  p.setColor(QPalette::ToolTipBase, QColor(255, 255, 220));
  p.setColor(QPalette::ToolTipText, Qt::black);
  p.setColor(QPalette::PlaceholderText, QColor(128, 128, 128));
  // Every role of every group counts as set: nothing is inherited from a scheme.
  p.setResolveMask(~QPalette::ResolveMask(0));
  return p;
}

QFont Apparence::police()
{
  QFont police(QStringLiteral("DejaVu Sans"));
  police.setPointSizeF(8);
  return police;
}

void Apparence::appliquerALApplication()
{
  const QPalette p = palette();
  QApplication::setPalette(p);
  QToolTip::setPalette(p);
  QApplication::setFont(police());
}

void Apparence::appliquerALaFenetre(QWidget& fenetre, const QColor& fond)
{
  QPalette p = palette();
  p.setColor(QPalette::Window, fond);
  p.setResolveMask(~QPalette::ResolveMask(0));
  fenetre.setPalette(p);
  // Set on the window, the face reaches every control before any font the desktop gives a
  // kind of control (tab bars, option buttons...).
  fenetre.setFont(police());
}

} // namespace oblitrix
