// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DialogueImpression.h"

#include <QQueue>

namespace oblitrix {

namespace {

// A function-local static, so the queue exists from its first use; demander takes answers from its
// front, so answers prepared in a row go to dialogs in the order they are asked for.
QQueue<ReponseImpression>& reponses()
{
  static QQueue<ReponseImpression> file;
  return file;
}

// Every call to demander adds to this list, whether or not an answer was waiting; only oublier
// empties it.
QList<DialogueImpression::Trace>& demandes()
{
  static QList<DialogueImpression::Trace> liste;
  return liste;
}

// Read only when no answer is queued: true turns that case into a cancellation instead of an empty
// optional.
bool sansAffichage = false;

// A default answer with imprimer cleared is what both repondreAnnuler and the unanswered case with
// sansAffichage set return.
ReponseImpression Annulation()
{
  ReponseImpression reponse;
  reponse.imprimer = false;
  return reponse;
}

} // namespace

std::optional<ReponseImpression> DialogueImpression::demander(const QString& titre,
                                                              const QString& fichierPropose)
{
  // Recorded before the queue is checked, so traces() also lists the dialogs that are shown or
  // cancelled.
  demandes().append({titre, fichierPropose});
  if (reponses().isEmpty()) {
    if (sansAffichage) {
      return Annulation();
    }
    return std::nullopt;
  }
  return reponses().dequeue();
}

void DialogueImpression::definirProchaineReponse(const ReponseImpression& reponse)
{
  reponses().enqueue(reponse);
}

void DialogueImpression::repondrePdf(const QString& chemin)
{
  ReponseImpression reponse;
  reponse.fichierPdf = chemin;
  definirProchaineReponse(reponse);
}

void DialogueImpression::repondreAnnuler()
{
  definirProchaineReponse(Annulation());
}

int DialogueImpression::reponsesEnAttente()
{
  return static_cast<int>(reponses().size());
}

void DialogueImpression::setSansAffichage(bool valeur)
{
  sansAffichage = valeur;
}

const QList<DialogueImpression::Trace>& DialogueImpression::traces()
{
  return demandes();
}

void DialogueImpression::oublier()
{
  reponses().clear();
  demandes().clear();
}

} // namespace oblitrix
