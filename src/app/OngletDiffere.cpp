// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/OngletDiffere.h"

#include <QCoreApplication>
#include <QShowEvent>
#include <QVBoxLayout>

namespace oblitrix {

OngletDiffere::OngletDiffere(Fabrique fabrique, QWidget* parent)
    : QWidget(parent), fabrique_(std::move(fabrique))
{
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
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
  // The page is as large as its content needs: the window grows if that is more than it has.
  layout()->addWidget(contenu_);
  // Shown and laid out now, the window grown if it must, so that the controls the user reaches
  // next are in their places.
  contenu_->show();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  layout()->activate();
  return contenu_;
}

void OngletDiffere::showEvent(QShowEvent* evenement)
{
  // Made before the page is first painted: no empty page flashes.
  contenu();
  QWidget::showEvent(evenement);
}

} // namespace oblitrix
