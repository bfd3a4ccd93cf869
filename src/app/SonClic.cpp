// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SonClic.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace oblitrix {

SonClic::SonClic(QObject* parent) : QObject(parent) {}

SonClic::~SonClic() = default;

bool SonClic::sortieAudioPresente() const
{
  return !QMediaDevices::audioOutputs().isEmpty();
}

void SonClic::preparer()
{
  // With the sounds off no device is asked for: the first click after they are on prepares.
  if (prepare_ || !actif_) {
    return;
  }
  prepare_ = true;
  if (sortieAudioPresente()) {
    creerEffet();
  }
}

void SonClic::creerEffet()
{
  if (effet_ == nullptr) {
    effet_ = new QSoundEffect(this);
    effet_->setSource(QUrl(QStringLiteral("qrc:/sons/clic.wav")));
  }
}

void SonClic::SonBouton()
{
  if (!actif_) {
    return;
  }
  ++clicsJoues_;
  prepare_ = true;
  if (!sortieAudioPresente()) {
    return;
  }
  // Pending repaints first, so the click is heard with the screen already up to date.
  QCoreApplication::processEvents();
  creerEffet();
  effet_->stop();
  effet_->play();
}

} // namespace oblitrix
