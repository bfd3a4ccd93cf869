// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/OngletDiffere.h"

#include <QResizeEvent>
#include <QShowEvent>

namespace oblitrix {

OngletDiffere::OngletDiffere(Fabrique fabrique, QWidget* parent)
    : QWidget(parent), fabrique_(std::move(fabrique))
{
}

OngletDiffere::~OngletDiffere() = default;

QWidget* OngletDiffere::contenu()
{
  if (contenu_ != nullptr || enConstruction_) {
    return contenu_;
  }
  enConstruction_ = true;
  QWidget* fait = fabrique_(this);
  enConstruction_ = false;
  contenu_ = fait;
  contenu_->setGeometry(rect());
  // A child added to a page already on screen stays hidden until shown.
  contenu_->show();
  return contenu_;
}

void OngletDiffere::showEvent(QShowEvent* evenement)
{
  // Made before the page is first painted: no empty page flashes.
  contenu();
  QWidget::showEvent(evenement);
}

void OngletDiffere::resizeEvent(QResizeEvent* evenement)
{
  if (contenu_ != nullptr) {
    contenu_->setGeometry(QRect(QPoint(0, 0), evenement->size()));
  }
  QWidget::resizeEvent(evenement);
}

} // namespace oblitrix
