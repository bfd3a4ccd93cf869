// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class QSocketNotifier;

namespace oblitrix {

// One running program per data folder: a second start brings the first window to the front
// instead of opening a window that would overwrite the same stock.
class Instance : public QObject
{
  Q_OBJECT

public:
  explicit Instance(const QString& dossierDonnees, QObject* parent = nullptr);
  ~Instance() override;

  // True when this process now holds the data folder; false when another one does, which
  // has then been asked to come to the front.
  bool prendre();

  QString nomServeur() const { return nomServeur_; }
  // The lock file in the data folder, ".oblitrix.lock".
  QString cheminVerrou() const { return cheminVerrou_; }
  // The Unix socket the holder listens on, in the user's runtime folder.
  QString cheminSocket() const { return cheminSocket_; }

signals:
  // Another start of the program asked this window to come to the front.
  void premierPlanDemande();

private:
  void ecouter();
  void accepter();
  void appelerPremier() const;
  void noterTitulaire() const;

  QString nomServeur_;
  QString cheminSocket_;
  QString cheminVerrou_;
  int verrou_ = -1;
  int serveur_ = -1;
  QSocketNotifier* notificateur_ = nullptr;
};

} // namespace oblitrix
