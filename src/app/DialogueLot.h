// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "solver/Lot.h"
#include "solver/PlanLot.h"
#include "solver/PlanificateurLot.h"
#include "stock/StockTimbres.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class DialogueLot;
}

namespace oblitrix {

class ModeleLot;

// "Plusieurs envois": the batch the postage tab fills, edited in its grid (counts, a line
// removed, the whole batch cleared), its plan computed from the stock at once and shown as the
// command line shows it; printing the plan and taking its stamps out of the stock are the
// window's, asked for by signals.
class DialogueLot : public QDialog
{
  Q_OBJECT

public:
  // stock: the window's, read when the plan is computed; options: read at each computation
  // (the stamps an envelope takes at most, the time limit).
  DialogueLot(const StockTimbres& stock, std::function<OptionsPlan()> options,
              QWidget* parent = nullptr);
  ~DialogueLot() override;

  // The item with this many envelopes, as a line of its own or added to the same item's line.
  void ajouter(const EnvoiJournal& envoi, int nombre);

  const Lot& lot() const { return lot_; }
  // The plan computed, until the batch changes or the plan's stamps are taken out; null
  // before.
  const PresentationPlan* presentation() const { return presentation_.get(); }
  const PlanLot* plan() const { return plan_ ? &*plan_ : nullptr; }
  // The stock as the plan read it.
  const StockTimbres& stockDuPlan() const { return stockDuPlan_; }

  // Computes the plan of the batch (click of CalculerPlan).
  void calculer();
  // Forgets the plan: its stamps were taken out, or the stock changed.
  void oublierPlan();

signals:
  // Click of ImprimerPlan, with a plan.
  void imprimerDemande();
  // Click of DiminuerStock, with a plan.
  void diminuerDemande();

private:
  void lotModifie();
  void rafraichir();

  const StockTimbres& stock_;
  std::function<OptionsPlan()> options_;
  std::unique_ptr<Ui::DialogueLot> ui_;
  Lot lot_;
  ModeleLot* modele_ = nullptr;
  StockTimbres stockDuPlan_;
  std::optional<PlanLot> plan_;
  std::unique_ptr<PresentationPlan> presentation_;
};

} // namespace oblitrix
