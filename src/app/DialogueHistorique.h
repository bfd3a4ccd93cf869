// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stock/JournalStock.h"

#include <QDialog>
#include <memory>
#include <vector>

namespace Ui {
class DialogueHistorique;
}

namespace oblitrix {

// The last decrements of the stock, newest first: date, item, price and stamps, and whether
// an undo put them back; with the printing of the month's decrements.
class DialogueHistorique : public QDialog
{
  Q_OBJECT

public:
  // Rows shown at most.
  static constexpr int NombreMaximum = 50;

  explicit DialogueHistorique(QWidget* parent = nullptr);
  ~DialogueHistorique() override;

  // Shows the decrements of these journal records.
  void afficher(const std::vector<EnregistrementJournal>& enregistrements);

signals:
  // Click of ImprimerDiminutions.
  void imprimerDemande();

private:
  class Modele;
  std::unique_ptr<Ui::DialogueHistorique> ui_;
  Modele* modele_ = nullptr;
};

} // namespace oblitrix
