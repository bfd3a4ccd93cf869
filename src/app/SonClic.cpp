// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SonClic.h"

#include "app/LecteurSon.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QStringList>

namespace oblitrix {

namespace {

// Beside the program (the build tree, a portable copy), then where the package installs it.
QStringList emplacementsDuModule()
{
  const QDir dossier(QCoreApplication::applicationDirPath());
  QStringList emplacements{
      dossier.filePath(QStringLiteral(OBLITRIX_MODULE_SON)),
      dossier.filePath(QString::fromUtf8(OBLITRIX_MODULES_RELATIF "/" OBLITRIX_MODULE_SON))};
#ifdef OBLITRIX_MODULE_SON_CONSTRUCTION
  // The test programs of the build tree live in other folders.
  emplacements.append(QStringLiteral(OBLITRIX_MODULE_SON_CONSTRUCTION));
#endif
  return emplacements;
}

} // namespace

SonClic::SonClic(QObject* parent) : QObject(parent) {}

SonClic::~SonClic() = default;

void SonClic::chargerLecteur()
{
  if (moduleCherche_) {
    return;
  }
  moduleCherche_ = true;
  for (const QString& chemin : emplacementsDuModule()) {
    // The module stays loaded for the program's life: the player's code lives in it.
    QLibrary module(chemin);
    if (!module.load()) {
      continue;
    }
    if (auto fabrique =
            reinterpret_cast<FabriqueLecteurSon>(module.resolve(NomFabriqueLecteurSon))) {
      lecteur_.reset(fabrique());
      return;
    }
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
