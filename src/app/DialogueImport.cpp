// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DialogueImport.h"

#include "app/ModeleGrille.h"
#include "app/Polices.h"
#include "app/Teintes.h"
#include "stock/PlanImport.h"
#include "ui_DialogueImport.h"

#include <QFontMetrics>
#include <QPushButton>
#include <QQueue>
#include <algorithm>
#include <tuple>
#include <vector>

namespace oblitrix {

namespace {

// One static queue of prepared answers, consumed in order by demander.
QQueue<bool>& reponses()
{
  static QQueue<bool> file;
  return file;
}

// The preview and summary of the last dialog built stay here for reading, until the next dialog or
// oublier.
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

// One preview row; refus selects the red text.
struct Rangee
{
  // Rows with number 0 are appended after the sort in rangees, so they always come after the
  // file's lines.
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
  // The summary of undetailed refusals and the removed rows are added only after sorting; a number
  // of 0 would otherwise put them first.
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

// The dialog opens this many characters wide and lines high.
constexpr int LargeurCaracteres = 80;
constexpr int HauteurLignes = 24;
const QColor RougeRefus(200, 0, 0);

// The preview's rows: the line numbers to the right, the refused rows in red.
class ModeleApercu : public ModeleGrille
{
public:
  // refus holds one flag per row, in the order of the rows later given to remplacer; at() throws
  // if a row has no flag.
  ModeleApercu(std::vector<bool> refus, QColor rouge, QObject* parent)
      : ModeleGrille(parent), refus_(std::move(refus)), rouge_(rouge)
  {
  }
  using ModeleGrille::remplacer;

protected:
  Qt::Alignment alignement(int ligne, int colonne) const override
  {
    return colonne == 0 ? Qt::AlignRight | Qt::AlignVCenter
                        : ModeleGrille::alignement(ligne, colonne);
  }
  QVariant autreDonnee(int ligne, int, int role) const override
  {
    // Only refused rows get a colour; an empty QVariant means no value for every other role and
    // row.
    if (role == Qt::ForegroundRole && refus_.at(static_cast<std::size_t>(ligne))) {
      return rouge_;
    }
    return {};
  }

private:
  std::vector<bool> refus_;
  QColor rouge_;
};

} // namespace

DialogueImport::DialogueImport(const PlanImport& plan, const QString& chemin, QWidget* parent)
    : QDialog(parent)
{
  // The Ui object is local: the widgets it creates belong to the dialog and outlive it.
  Ui::DialogueImport ui;
  ui.setupUi(this);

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
  // The stored summary is one line joined with spaces, while the label shows the same three parts
  // on separate lines.
  resume() = texte + QLatin1Char(' ') + bilan + QLatin1Char(' ') + colonnes;
  ui.ResumeImport->setText(texte + QStringLiteral("\n") + bilan + QStringLiteral("\n") + colonnes);

  const std::vector<Rangee> liste = rangees(plan);
  std::vector<bool> refus;
  std::vector<QStringList> lignes;
  apercu().clear();
  for (const Rangee& rangee : liste) {
    // Rows with number 0, the removed rows and the refusal summary, get an empty Ligne cell.
    const QString numero = rangee.numero > 0 ? QString::number(rangee.numero) : QString();
    const QStringList cellules{numero, rangee.effet, rangee.detail};
    refus.push_back(rangee.refus);
    lignes.push_back(cellules);
    // Each preview row is kept as its three cells joined by tabs.
    apercu().append(cellules.join(QLatin1Char('\t')));
  }
  // The refusal red goes through Teintes::texte with the dialog's palette before it reaches the
  // model.
  auto* modele = new ModeleApercu(std::move(refus), Teintes::texte(palette(), RougeRefus), this);
  modele->remplacer({QStringLiteral("Ligne"), QStringLiteral("Effet"), QStringLiteral("Détail")},
                    std::move(lignes));
  ui.ApercuImport->setModel(modele);
  Polices::ajusterLignes(ui.ApercuImport);
  ui.ApercuImport->resizeColumnsToContents();

  // Only a plan that can be applied offers a replace button; otherwise the dialog only reports,
  // with a single Fermer button.
  if (plan.applicable()) {
    QPushButton* remplacer =
        ui.Boutons->addButton(QStringLiteral("Remplacer le stock"), QDialogButtonBox::AcceptRole);
    remplacer->setObjectName(QStringLiteral("RemplacerStock"));
    QPushButton* annuler = ui.Boutons->addButton(QDialogButtonBox::Cancel);
    annuler->setText(QStringLiteral("Annuler"));
    // Enter alone never replaces the stock.
    annuler->setDefault(true);
  } else {
    ui.Boutons->addButton(QDialogButtonBox::Close)->setText(QStringLiteral("Fermer"));
  }
  const QFontMetrics mesure(font());
  resize(mesure.averageCharWidth() * LargeurCaracteres, mesure.height() * HauteurLignes);
}

bool DialogueImport::demander(QWidget* parent, const PlanImport& plan, const QString& chemin)
{
  // The dialog is built even when a queued answer is used, so the summary and preview are still
  // filled in.
  DialogueImport dialogue(plan, chemin, parent);
  if (!reponses().isEmpty()) {
    // A queued yes still gives false for a plan that cannot be applied.
    return reponses().dequeue() && plan.applicable();
  }
  // Modal run; only the replace button accepts, and Annuler, Fermer or closing the window gives
  // false.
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

// Clears the queued answers and the texts of the last dialog.
void DialogueImport::oublier()
{
  reponses().clear();
  apercu().clear();
  resume().clear();
}

} // namespace oblitrix
