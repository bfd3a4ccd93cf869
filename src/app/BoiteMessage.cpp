// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/BoiteMessage.h"

#include <QQueue>

namespace oblitrix {

namespace {

QQueue<QMessageBox::StandardButton>& reponses()
{
  static QQueue<QMessageBox::StandardButton> file;
  return file;
}

QList<BoiteMessage::Trace>& journal()
{
  static QList<BoiteMessage::Trace> liste;
  return liste;
}

bool& sansAffichage()
{
  static bool valeur = false;
  return valeur;
}

} // namespace

QMessageBox::StandardButton BoiteMessage::afficher(QWidget* parent, QMessageBox::Icon icone,
                                                   const QString& titre, const QString& texte,
                                                   QMessageBox::StandardButtons boutons,
                                                   QMessageBox::StandardButton boutonParDefaut)
{
  journal().append({icone, titre, texte});
  if (!reponses().isEmpty()) {
    return reponses().dequeue();
  }
  if (sansAffichage()) {
    if (boutonParDefaut != QMessageBox::NoButton) {
      return boutonParDefaut;
    }
    return boutons.testFlag(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok;
  }
  QMessageBox boite(icone, titre, texte, boutons, parent);
  if (boutonParDefaut != QMessageBox::NoButton) {
    boite.setDefaultButton(boutonParDefaut);
  }
  const int choix = boite.exec();
  if (choix == QMessageBox::NoButton || !(boutons & QMessageBox::StandardButton(choix))) {
    return boutons.testFlag(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok;
  }
  return QMessageBox::StandardButton(choix);
}

void BoiteMessage::definirProchaineReponse(QMessageBox::StandardButton reponse)
{
  reponses().enqueue(reponse);
}

int BoiteMessage::reponsesEnAttente()
{
  return static_cast<int>(reponses().size());
}

const QList<BoiteMessage::Trace>& BoiteMessage::traces()
{
  return journal();
}

void BoiteMessage::setSansAffichage(bool valeur)
{
  sansAffichage() = valeur;
}

void BoiteMessage::oublier()
{
  reponses().clear();
  journal().clear();
}

} // namespace oblitrix
