// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PlateformeQt.h"

#include "app/BoiteMessage.h"
#include "app/SonClic.h"

#include <QApplication>
#include <QWidget>

namespace oblitrix {

PlateformeQt::PlateformeQt(QWidget& fenetre, SonClic& son) : fenetre_(fenetre), son_(son) {}

PlateformeQt::~PlateformeQt()
{
  // A pointer left busy would outlive the window.
  while (pointeursOccupes_ > 0) {
    // Each call pops one override cursor that this object pushed, until its count reaches zero.
    PointeurOccupe(false);
  }
}

void PlateformeQt::SonBouton()
{
  son_.SonBouton();
}

void PlateformeQt::DonnerFocus(std::string_view controle)
{
  const QString nom = QString::fromUtf8(controle.data(), static_cast<qsizetype>(controle.size()));
  // findChild searches all descendants by object name; when no widget has that name, nothing
  // happens.
  if (auto* widget = fenetre_.findChild<QWidget*>(nom)) {
    widget->setFocus(Qt::OtherFocusReason);
  }
}

// QApplication keeps override cursors on a stack. The counter lets a false that comes without a
// matching true do nothing instead of popping a cursor set elsewhere.
void PlateformeQt::PointeurOccupe(bool occupe)
{
  if (occupe) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ++pointeursOccupes_;
  } else if (pointeursOccupes_ > 0) {
    QApplication::restoreOverrideCursor();
    --pointeursOccupes_;
  }
}

void PlateformeQt::Message(std::string_view texte, std::string_view titre)
{
  // The sizes are passed explicitly because a string_view need not end in a null character.
  BoiteMessage::afficher(&fenetre_, QMessageBox::Warning,
                         QString::fromUtf8(titre.data(), static_cast<qsizetype>(titre.size())),
                         QString::fromUtf8(texte.data(), static_cast<qsizetype>(texte.size())));
}

} // namespace oblitrix
