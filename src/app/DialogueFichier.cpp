// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DialogueFichier.h"

#include <QFileDialog>
#include <QQueue>
#include <QStringList>

namespace oblitrix {

namespace {

// Function-local statics give one queue for the whole program, read first in, first out, by both
// dialogs.
QQueue<QString>& reponses()
{
  static QQueue<QString> file;
  return file;
}

// Every proposed path is recorded here, whether the dialog was shown or answered from the queue.
QStringList& proposes()
{
  static QStringList liste;
  return liste;
}

} // namespace

QString DialogueFichier::enregistrer(QWidget* parent, const QString& titre,
                                     const QString& cheminPropose, const QString& filtre)
{
  // Recorded before the queue is checked, so a test answering in advance still sees what was
  // proposed.
  proposes().append(cheminPropose);
  if (!reponses().isEmpty()) {
    // A queued answer replaces the dialog entirely; an empty string is taken as a cancel.
    return reponses().dequeue();
  }
  return QFileDialog::getSaveFileName(parent, titre, cheminPropose, filtre);
}

QString DialogueFichier::ouvrir(QWidget* parent, const QString& titre, const QString& cheminPropose,
                                const QString& filtre)
{
  proposes().append(cheminPropose);
  if (!reponses().isEmpty()) {
    return reponses().dequeue();
  }
  // Same order as enregistrer: record the proposal, then use a queued answer if there is one.
  return QFileDialog::getOpenFileName(parent, titre, cheminPropose, filtre);
}

void DialogueFichier::definirProchaineReponse(const QString& chemin)
{
  reponses().enqueue(chemin);
}

int DialogueFichier::reponsesEnAttente()
{
  return static_cast<int>(reponses().size());
}

const QStringList& DialogueFichier::cheminsProposes()
{
  return proposes();
}

// Only this clears the two lists; otherwise answers and proposals carry over from one use to the
// next.
void DialogueFichier::oublier()
{
  reponses().clear();
  proposes().clear();
}

} // namespace oblitrix
