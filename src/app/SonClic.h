// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <memory>

namespace oblitrix {

class LecteurSon;

// The click of the commands: a short sound carried by the program, played without blocking,
// silent when the sounds are off or when there is no audio output.
class SonClic : public QObject
{
  Q_OBJECT

public:
  explicit SonClic(QObject* parent = nullptr);
  ~SonClic() override;

  void setActif(bool actif) { actif_ = actif; }
  bool actif() const { return actif_; }

  // True once the sound system was started (by preparer or by a click).
  bool prepare() const { return prepare_; }

  // True once the playback module is loaded (it then plays when an audio output exists).
  bool lecteurCharge() const { return lecteur_ != nullptr; }

  // Clicks asked for while the sounds were on (played, or dropped for want of an output).
  int clicsJoues() const { return clicsJoues_; }

public slots:
  void SonBouton();
  // Starts the sound system and loads the click, so that the first click is not late; the
  // window asks for it once it is on screen, the first click does it if it comes sooner.
  void preparer();

private:
  bool sortieAudioPresente() const;
  // Loads the playback module once; without it the clicks are silent.
  void chargerLecteur();

  bool prepare_ = false;
  bool actif_ = true;
  int clicsJoues_ = 0;
  bool moduleCherche_ = false;
  std::unique_ptr<LecteurSon> lecteur_;
};

} // namespace oblitrix
