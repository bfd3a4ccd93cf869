// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SonClic.h"

#include "app/LecteurSon.h"

#include <QCoreApplication>

namespace oblitrix {

SonClic::SonClic(QObject* parent) : QObject(parent) {}

SonClic::~SonClic() = default;

void SonClic::chargerLecteur()
{
  if (moduleCherche_) {
    return;
  }
  moduleCherche_ = true;
  // Without the module the window stays silent: nothing to tell the user.
  if (const auto fabrique = ChargeurModules::ChargerFabrique<FabriqueLecteurSon>(ModuleSon)) {
    lecteur_.reset((*fabrique)());
  }
}

bool SonClic::sortieAudioPresente() const
{
  return lecteur_ != nullptr && lecteur_->sortiePresente();
}

void SonClic::preparer()
{
  // With the sounds off no device is asked for: the first click after they are on prepares.
  if (prepare_ || !actif_) {
    return;
  }
  prepare_ = true;
  chargerLecteur();
}

void SonClic::SonBouton()
{
  if (!actif_) {
    return;
  }
  ++clicsJoues_;
  prepare_ = true;
  chargerLecteur();
  if (!sortieAudioPresente()) {
    return;
  }
  // Pending repaints first, so the click is heard with the screen already up to date.
  QCoreApplication::processEvents();
  lecteur_->jouer();
}

} // namespace oblitrix
