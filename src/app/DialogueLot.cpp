// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DialogueLot.h"

#include "app/ModeleLot.h"
#include "app/PointeurOccupe.h"
#include "app/Polices.h"
#include "ui_DialogueLot.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScreen>

namespace oblitrix {

namespace {

// The dialog opens this many characters wide and lines high.
constexpr int LargeurCaracteres = 110;
constexpr int HauteurLignes = 24;

} // namespace

DialogueLot::DialogueLot(const StockTimbres& stock, std::function<OptionsPlan()> options,
                         QWidget* parent)
    : QDialog(parent), stock_(stock), options_(std::move(options)),
      ui_(std::make_unique<Ui::DialogueLot>())
{
  ui_->setupUi(this);
  // The model is built on a reference to lot_ and owned by the dialog, so edits to the batch go
  // through it and through lot_.
  modele_ = new ModeleLot(lot_, this);
  ui_->GrilleLot->setModel(modele_);
  Polices::ajusterLignes(ui_->GrilleLot);
  connect(modele_, &ModeleLot::nombreModifie, this, &DialogueLot::lotModifie);
  // A change of current row only needs the buttons redrawn, so RetirerLigne is enabled once a row
  // is chosen.
  connect(ui_->GrilleLot->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { rafraichir(); });
  connect(ui_->RetirerLigne, &QPushButton::clicked, this, [this] {
    const QModelIndex courant = ui_->GrilleLot->currentIndex();
    if (courant.isValid()) {
      // After a line is removed, the plan no longer matches the batch; lotModifie drops it.
      lot_.retirer(static_cast<std::size_t>(courant.row()));
      lotModifie();
    }
  });
  connect(ui_->ViderLot, &QPushButton::clicked, this, [this] {
    lot_.vider();
    lotModifie();
  });
  connect(ui_->CalculerPlan, &QPushButton::clicked, this, &DialogueLot::calculer);
  connect(ui_->ImprimerPlan, &QPushButton::clicked, this, &DialogueLot::imprimerDemande);
  connect(ui_->DiminuerStock, &QPushButton::clicked, this, &DialogueLot::diminuerDemande);
  // Opens as wide as its texts need at the desktop's font, within the screen.
  const QFontMetrics mesure(font());
  QSize taille(mesure.averageCharWidth() * LargeurCaracteres, mesure.height() * HauteurLignes);
  if (const QScreen* ecran = screen(); ecran != nullptr) {
    // boundedTo caps each side separately at 90 % of the screen's free area. A 1200-pixel width on
    // a 1280-wide area becomes 1152, and a height that fits stays as it is.
    taille = taille.boundedTo(ecran->availableGeometry().size() * 0.9);
  }
  resize(taille);
  rafraichir();
}

DialogueLot::~DialogueLot() = default;

void DialogueLot::ajouter(const EnvoiJournal& envoi, int nombre)
{
  lot_.ajouterEnvoi(envoi, nombre);
  lotModifie();
}

void DialogueLot::calculer()
{
  // An empty batch leaves any plan as it is; the button is disabled in that case anyway.
  if (lot_.vide()) {
    return;
  }
  {
    // The PointeurOccupe lives only for this block, so it ends before the grid is refreshed.
    PointeurOccupe occupe;
    // The plan is computed on a copy of the stock. DiminuerLotClick later compares this copy with
    // the live stock to tell whether the plan is still valid.
    stockDuPlan_ = stock_;
    // The old presentation was built from the old plan, so it is dropped before plan_ is replaced.
    presentation_.reset();
    // With no options function given, the plan uses a default OptionsPlan.
    plan_ = PlanificateurLot(options_ ? options_() : OptionsPlan{}).planifier(lot_, stockDuPlan_);
    presentation_ = std::make_unique<PresentationPlan>(lot_, *plan_, stockDuPlan_);
  }
  rafraichir();
}

void DialogueLot::oublierPlan()
{
  presentation_.reset();
  plan_.reset();
  rafraichir();
}

void DialogueLot::lotModifie()
{
  // Any change to the batch makes the computed plan stale, so changing the batch is handled the
  // same way as forgetting the plan.
  oublierPlan();
}

void DialogueLot::rafraichir()
{
  // Receives null when there is no plan.
  modele_->actualiser(presentation_.get());
  ui_->GrilleLot->resizeColumnsToContents();
  QString bilan;
  if (presentation_ != nullptr) {
    for (const std::string& ligne : presentation_->Bilan()) {
      // The lines are joined by newlines with none in front: {"a", "b"} gives "a\nb".
      bilan += (bilan.isEmpty() ? QString() : QStringLiteral("\n")) + QString::fromStdString(ligne);
    }
  } else if (!lot_.vide()) {
    // With a batch but no plan, the text gives the number of envelopes and points to the compute
    // button; an empty batch leaves the text blank.
    bilan = QString::fromStdString("Lot : " + TexteEnveloppes(lot_.nombreEnveloppes()) +
                                   ". « Calculer le plan » les affranchit au mieux du stock.");
  }
  ui_->BilanPlan->setText(bilan);
  ui_->RetirerLigne->setEnabled(ui_->GrilleLot->currentIndex().isValid());
  ui_->ViderLot->setEnabled(!lot_.vide());
  ui_->CalculerPlan->setEnabled(!lot_.vide());
  ui_->ImprimerPlan->setEnabled(presentation_ != nullptr);
  // Printing needs only a presentation, but taking stamps out also needs a plan with at least one
  // envelope.
  ui_->DiminuerStock->setEnabled(plan_ && !plan_->enveloppes.empty());
}

} // namespace oblitrix
