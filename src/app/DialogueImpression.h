// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/Imprimeur.h"

#include <QList>
#include <QString>

#include <optional>

namespace oblitrix {

// The print dialog of the window, answerable in advance by a test: Qt's own dialog lives in the
// printing module, which takes the answer prepared here instead of showing it.
class DialogueImpression
{
public:
  // What a print command offered the dialog.
  struct Trace
  {
    QString titre;          // the report's title
    QString fichierPropose; // the PDF file offered when there is no printer
  };

  // Notes the dialog asked for, and gives the answer prepared for it, if any (none: the dialog
  // is shown).
  static std::optional<ReponseImpression> demander(const QString& titre,
                                                   const QString& fichierPropose);

  // The next dialog is answered with this, without being shown.
  static void definirProchaineReponse(const ReponseImpression& reponse);
  // The next dialog is answered "Imprimer dans un fichier (PDF)" at chemin.
  static void repondrePdf(const QString& chemin);
  // The next dialog is cancelled.
  static void repondreAnnuler();
  static int reponsesEnAttente();
  // Tests: a dialog with no answer prepared is cancelled instead of shown.
  static void setSansAffichage(bool sansAffichage);

  // The dialogs asked for since the last reset, answered in advance or not.
  static const QList<Trace>& traces();
  static void oublier();
};

} // namespace oblitrix
