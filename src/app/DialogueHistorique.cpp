// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DialogueHistorique.h"

#include "app/Images.h"

#include "base/Nombres.h"
#include "stock/AnnulationDiminution.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace oblitrix {

namespace {

QString texte(const std::string& s)
{
  return QString::fromStdString(s);
}

} // namespace

DialogueHistorique::DialogueHistorique(QWidget* parent) : QDialog(parent)
{
  setObjectName(QStringLiteral("DialogueHistorique"));
  setWindowTitle(QStringLiteral("Dernières diminutions du stock"));
  auto* disposition = new QVBoxLayout(this);
  auto* legende = new QLabel(
      QStringLiteral("Dernières diminutions du stock (la plus récente en haut) :"), this);
  disposition->addWidget(legende);

  liste_ = new QTableWidget(0, 5, this);
  liste_->setObjectName(QStringLiteral("ListeDiminutions"));
  liste_->setAccessibleName(QStringLiteral("Dernières diminutions du stock"));
  liste_->setHorizontalHeaderLabels({QStringLiteral("Date"), QStringLiteral("Envoi"),
                                     QStringLiteral("Prix"), QStringLiteral("Timbres"),
                                     QStringLiteral("État")});
  liste_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  liste_->setSelectionBehavior(QAbstractItemView::SelectRows);
  liste_->verticalHeader()->setVisible(false);
  liste_->horizontalHeader()->setStretchLastSection(true);
  liste_->setWordWrap(false);
  legende->setBuddy(liste_);
  disposition->addWidget(liste_);

  auto* boutons = new QHBoxLayout;
  imprimer_ = new QPushButton(QStringLiteral("&Imprimer les diminutions du mois"), this);
  imprimer_->setObjectName(QStringLiteral("ImprimerDiminutions"));
  imprimer_->setIcon(Images::icone(QStringLiteral(":/images/imprimer.png")));
  connect(imprimer_, &QPushButton::clicked, this, &DialogueHistorique::imprimerDemande);
  auto* fermer = new QPushButton(QStringLiteral("&Fermer"), this);
  fermer->setObjectName(QStringLiteral("FermerHistorique"));
  connect(fermer, &QPushButton::clicked, this, &QDialog::close);
  boutons->addWidget(imprimer_);
  boutons->addStretch();
  boutons->addWidget(fermer);
  disposition->addLayout(boutons);
  resize(760, 320);
}

void DialogueHistorique::afficher(const std::vector<EnregistrementJournal>& enregistrements)
{
  const std::unordered_set<long long> annules = NumerosAnnules(enregistrements);
  std::vector<const EnregistrementJournal*> diminutions;
  for (auto it = enregistrements.rbegin();
       it != enregistrements.rend() && static_cast<int>(diminutions.size()) < NombreMaximum; ++it) {
    if (it->nature == NatureJournal::Diminution) {
      diminutions.push_back(&*it);
    }
  }
  liste_->setRowCount(static_cast<int>(diminutions.size()));
  for (int r = 0; r < liste_->rowCount(); ++r) {
    const EnregistrementJournal& e = *diminutions[static_cast<std::size_t>(r)];
    QString envoi;
    QString prix;
    if (e.envoi) {
      envoi = texte(e.envoi->format + ' ' + e.envoi->destination + ' ' + e.envoi->service + ' ' +
                    TexteDecimal(e.envoi->poids) + " g");
      prix = texte(FormatDeuxDecimales(e.envoi->prix) + " €");
    }
    const QString cellules[] = {texte(DateLisible(e.date)), envoi, prix, texte(TexteTimbres(e)),
                                annules.contains(e.numero) ? QStringLiteral("annulée") : QString()};
    for (int c = 0; c < 5; ++c) {
      auto* cellule = new QTableWidgetItem(cellules[c]);
      cellule->setToolTip(cellules[c]);
      if (c == 2) {
        cellule->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      }
      liste_->setItem(r, c, cellule);
    }
  }
  liste_->resizeColumnsToContents();
  imprimer_->setEnabled(true);
}

} // namespace oblitrix
