// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

namespace oblitrix {

// The file dialogs of the window, answerable in advance by a test.
class DialogueFichier
{
public:
  // Asks where to save a file; empty when the user gives up.
  static QString enregistrer(QWidget* parent, const QString& titre, const QString& cheminPropose,
                             const QString& filtre);

  // Asks which existing file to open; empty when the user gives up.
  static QString ouvrir(QWidget* parent, const QString& titre, const QString& cheminPropose,
                        const QString& filtre);

  // The next dialog is answered with this path ("" for a cancel) without being shown.
  static void definirProchaineReponse(const QString& chemin);
  static int reponsesEnAttente();
  // The paths proposed by the dialogs asked since the last reset.
  static const QStringList& cheminsProposes();
  static void oublier();
};

} // namespace oblitrix
