// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DialogueImport.h"

#include "stock/PlanImport.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QQueue>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>
#include <vector>

namespace oblitrix {

namespace {

QQueue<bool>& reponses()
{
  static QQueue<bool> file;
  return file;
}

QStringList& apercu()
{
  static QStringList lignes;
  return lignes;
}

QString& resume()
{
  static QString texte;
  return texte;
}

QString texteQt(const std::string& texte)
{
  return QString::fromStdString(texte);
}

struct Rangee
{
  int numero; // 0 for a stock row the file does not hold: after the file's lines
  QString effet;
  QString detail;
  bool refus;
};

std::vector<Rangee> rangees(const PlanImport& plan)
{
  std::vector<Rangee> liste;
  for (const PlanImport::Ligne& l : plan.ajoutees) {
    liste.push_back(
        {l.numero, QStringLiteral("ajoutée"), texteQt(PlanImport::Decrire(l.nouvelle)), false});
  }
  for (const PlanImport::Ligne& l : plan.remplacees) {
    liste.push_back(
        {l.numero, QStringLiteral("remplacée"),
         texteQt(PlanImport::Decrire(l.ancienne) + " devient " + PlanImport::Decrire(l.nouvelle)),
         false});
  }
  for (const PlanImport::Refus& r : plan.refusees) {
    liste.push_back({r.numero, QStringLiteral("refusée"), texteQt(r.raison), true});
  }
  std::stable_sort(liste.begin(), liste.end(),
                   [](const Rangee& a, const Rangee& b) { return a.numero < b.numero; });
  if (plan.refusNonDetailles > 0) {
    liste.push_back({0, QStringLiteral("refusées"),
                     QStringLiteral("… et %1 autres lignes").arg(plan.refusNonDetailles), true});
  }
  for (const PlanImport::Ligne& l : plan.retirees) {
    liste.push_back(
        {0, QStringLiteral("retirée"),
         texteQt(PlanImport::Decrire(l.ancienne)) + QStringLiteral(" (absente du fichier)"),
         false});
  }
  return liste;
}

} // namespace

DialogueImport::DialogueImport(const PlanImport& plan, const QString& chemin, QWidget* parent)
    : QDialog(parent)
{
  setObjectName(QStringLiteral("DialogueImport"));
  setWindowTitle(QStringLiteral("Importation du stock"));
  auto* disposition = new QVBoxLayout(this);

  const QString bilan = texteQt(plan.Bilan());
  QString texte;
  if (!plan.applicable()) {
    texte = QStringLiteral("Aucune ligne du fichier %1 n'est importable : le stock reste tel "
                           "qu'il est.")
                .arg(chemin);
  } else {
    texte = QStringLiteral("Le stock de timbres sera remplacé par celui du fichier %1, dans "
                           "l'ordre du fichier.")
                .arg(chemin);
    if (plan.nombreRefus() > 0) {
      texte += QStringLiteral(" Les lignes refusées ne seront pas importées.");
    }
  }
  // Which column of the file was taken for what, so that a misread heading shows at once.
  const QString colonnes = texteQt(plan.Colonnes());
  resume() = texte + QLatin1Char(' ') + bilan + QLatin1Char(' ') + colonnes;
  auto* entete =
      new QLabel(texte + QStringLiteral("\n") + bilan + QStringLiteral("\n") + colonnes, this);
  entete->setObjectName(QStringLiteral("ResumeImport"));
  entete->setWordWrap(true);
  disposition->addWidget(entete);

  const std::vector<Rangee> liste = rangees(plan);
  auto* grille = new QTableWidget(static_cast<int>(liste.size()), 3, this);
  grille->setObjectName(QStringLiteral("ApercuImport"));
  grille->setAccessibleName(QStringLiteral("Lignes du fichier importé"));
  grille->setHorizontalHeaderLabels(
      {QStringLiteral("Ligne"), QStringLiteral("Effet"), QStringLiteral("Détail")});
  grille->verticalHeader()->hide();
  grille->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grille->setSelectionBehavior(QAbstractItemView::SelectRows);
  grille->horizontalHeader()->setStretchLastSection(true);
  grille->verticalHeader()->setDefaultSectionSize(grille->fontMetrics().height() + 8);
  apercu().clear();
  for (int r = 0; r < static_cast<int>(liste.size()); ++r) {
    const Rangee& rangee = liste[static_cast<std::size_t>(r)];
    const QString numero = rangee.numero > 0 ? QString::number(rangee.numero) : QString();
    const QStringList cellules{numero, rangee.effet, rangee.detail};
    for (int c = 0; c < cellules.size(); ++c) {
      auto* item = new QTableWidgetItem(cellules[c]);
      if (c == 0) {
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      }
      if (rangee.refus) {
        item->setForeground(QColor(200, 0, 0));
      }
      grille->setItem(r, c, item);
    }
    apercu().append(cellules.join(QLatin1Char('\t')));
  }
  grille->resizeColumnsToContents();
  disposition->addWidget(grille);

  auto* boutons = new QDialogButtonBox(this);
  if (plan.applicable()) {
    QPushButton* remplacer =
        boutons->addButton(QStringLiteral("Remplacer le stock"), QDialogButtonBox::AcceptRole);
    remplacer->setObjectName(QStringLiteral("RemplacerStock"));
    QPushButton* annuler = boutons->addButton(QDialogButtonBox::Cancel);
    annuler->setText(QStringLiteral("Annuler"));
    // Enter alone never replaces the stock.
    annuler->setDefault(true);
  } else {
    boutons->addButton(QDialogButtonBox::Close)->setText(QStringLiteral("Fermer"));
  }
  connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  disposition->addWidget(boutons);
  resize(560, 420);
}

bool DialogueImport::demander(QWidget* parent, const PlanImport& plan, const QString& chemin)
{
  DialogueImport dialogue(plan, chemin, parent);
  if (!reponses().isEmpty()) {
    return reponses().dequeue() && plan.applicable();
  }
  return dialogue.exec() == QDialog::Accepted && plan.applicable();
}

void DialogueImport::definirProchaineReponse(bool remplacer)
{
  reponses().enqueue(remplacer);
}

const QStringList& DialogueImport::dernierApercu()
{
  return apercu();
}

const QString& DialogueImport::dernierResume()
{
  return resume();
}

void DialogueImport::oublier()
{
  reponses().clear();
  apercu().clear();
  resume().clear();
}

} // namespace oblitrix
