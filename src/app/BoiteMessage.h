// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QMessageBox>
#include <QString>

namespace oblitrix {

// Every message box of the window goes through here, so that a test can answer the next
// ones in advance and read what was asked.
class BoiteMessage
{
public:
  struct Trace
  {
    QMessageBox::Icon icone;
    QString titre;
    QString texte;
  };

  // Shows a modal box and returns the button chosen (Escape or closing gives No for a
  // question, Ok otherwise).
  static QMessageBox::StandardButton
  afficher(QWidget* parent, QMessageBox::Icon icone, const QString& titre, const QString& texte,
           QMessageBox::StandardButtons boutons = QMessageBox::Ok,
           QMessageBox::StandardButton boutonParDefaut = QMessageBox::NoButton);

  // The boxes that follow are answered with these buttons, in order, without being shown.
  static void definirProchaineReponse(QMessageBox::StandardButton reponse);
  static int reponsesEnAttente();

  // The boxes asked for since the last reset, answered in advance or not.
  static const QList<Trace>& traces();
  // Tests: a box with no answer prepared is not shown and gives its default button.
  static void setSansAffichage(bool sansAffichage);
  static void oublier();
};

} // namespace oblitrix
