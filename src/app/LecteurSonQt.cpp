// SPDX-License-Identifier: GPL-3.0-or-later
// The click played by Qt Multimedia: the module the window loads when it starts its sound.
#include "app/LecteurSon.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>
#include <memory>

namespace oblitrix {
namespace {

class LecteurSonQt final : public LecteurSon
{
public:
  bool sortiePresente() const override { return !QMediaDevices::audioOutputs().isEmpty(); }

  void jouer() override
  {
    if (!effet_) {
      effet_ = std::make_unique<QSoundEffect>();
      effet_->setSource(QUrl(QStringLiteral("qrc:/sons/clic.wav")));
    }
    effet_->stop();
    effet_->play();
  }

  // Loads the click ahead of the first play.
  void preparer()
  {
    if (!effet_ && sortiePresente()) {
      effet_ = std::make_unique<QSoundEffect>();
      effet_->setSource(QUrl(QStringLiteral("qrc:/sons/clic.wav")));
    }
  }

private:
  std::unique_ptr<QSoundEffect> effet_;
};

} // namespace
} // namespace oblitrix

extern "C" Q_DECL_EXPORT oblitrix::LecteurSon* oblitrix_creer_lecteur_son()
{
  auto* lecteur = new oblitrix::LecteurSonQt();
  lecteur->preparer();
  return lecteur;
}
