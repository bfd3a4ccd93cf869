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

void SonClic::SonBouton()
{
  if (!actif_) {
    return;
  }
  ++clicsJoues_;
  if (!sortieAudioPresente()) {
    return;
  }
  // Pending repaints first, so the click is heard with the screen already up to date.
  QCoreApplication::processEvents();
  if (effet_ == nullptr) {
    effet_ = new QSoundEffect(this);
    effet_->setSource(QUrl(QStringLiteral("qrc:/sons/clic.wav")));
  }
  effet_->stop();
  effet_->play();
}

} // namespace oblitrix
