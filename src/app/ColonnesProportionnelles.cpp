// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ColonnesProportionnelles.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>

namespace oblitrix {

ColonnesProportionnelles::ColonnesProportionnelles(QTableView* vue, std::vector<int> poids)
    : QObject(vue), vue_(vue), poids_(std::move(poids))
{
  // Fixed mode stops the header from sizing sections by itself or by dragging, so widths come only
  // from repartir.
  vue->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  vue->horizontalHeader()->setMinimumSectionSize(1);
  // The filter watches the viewport because its width is the one being shared; each of its resize
  // events calls repartir through eventFilter.
  vue->viewport()->installEventFilter(this);
  // A new table puts the header back to its usual widths: shared again.
  if (vue->model() != nullptr) {
    // Only the model present at construction is connected; a model set later would not trigger a
    // reshare on reset.
    connect(vue->model(), &QAbstractItemModel::modelReset, this,
            &ColonnesProportionnelles::repartir);
  }
  repartir();
}

void ColonnesProportionnelles::repartir()
{
  // vue_ is a QPointer, so it reads null once the view is destroyed.
  if (vue_ == nullptr || vue_->model() == nullptr) {
    return;
  }
  // A column past the end of the weights, or of the model, is never resized here.
  const int colonnes = std::min(static_cast<int>(poids_.size()), vue_->model()->columnCount());
  int total = 0;
  for (int c = 0; c < colonnes; ++c) {
    total += vue_->isColumnHidden(c) ? 0 : poids_[static_cast<std::size_t>(c)];
  }
  // With every column hidden or every weight zero, returning early avoids dividing by zero below.
  if (total <= 0) {
    return;
  }
  const int largeur = vue_->viewport()->width();
  int reste = largeur;
  int derniere = -1;
  for (int c = 0; c < colonnes; ++c) {
    if (!vue_->isColumnHidden(c)) {
      derniere = c;
    }
  }
  // Example: width 100 with weights 1, 1, 1 gives 33 and 33, then the last column takes 100 − 66 =
  // 34.
  for (int c = 0; c < colonnes; ++c) {
    if (vue_->isColumnHidden(c)) {
      continue;
    }
    // The last visible column takes what the roundings left, so the columns fill the view.
    const int part = c == derniere ? reste : largeur * poids_[static_cast<std::size_t>(c)] / total;
    vue_->setColumnWidth(c, part);
    reste -= part;
  }
}

bool ColonnesProportionnelles::eventFilter(QObject* objet, QEvent* evenement)
{
  if (evenement->type() == QEvent::Resize && vue_ != nullptr && objet == vue_->viewport()) {
    repartir();
  }
  // Returning the base result lets the resize still reach the viewport.
  return QObject::eventFilter(objet, evenement);
}

} // namespace oblitrix
