// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/ModeleGrille.h"

namespace oblitrix {

class Lot;
class PresentationPlan;

// The batch as the grid GrilleLot shows it: "Nombre" (edited in place), "Envoi", "Prix" and,
// once a plan is computed, each line's envelopes grouped by identical franking.
class ModeleLot : public ModeleGrille
{
  Q_OBJECT

public:
  static constexpr int ColonneNombre = 0;

  ModeleLot(Lot& lot, QObject* parent = nullptr);

  // Takes the batch as it is now, with the plan's frankings when there is one.
  void actualiser(const PresentationPlan* presentation);

  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  // A count from 1 to Lot::NombreMaximum; anything else is refused and the count stays.
  bool setData(const QModelIndex& index, const QVariant& valeur, int role = Qt::EditRole) override;

signals:
  // A count was changed in the grid.
  void nombreModifie();

protected:
  Qt::Alignment alignement(int ligne, int colonne) const override;

private:
  Lot& lot_;
};

} // namespace oblitrix
