// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/plateforme/EtatConnexionQt.h"

#include <QHostAddress>
#include <QNetworkInformation>
#include <QUrl>

namespace oblitrix {

bool EtatConnexionQt::EstConnecte(const std::string& adresse)
{
  const QString hote = QUrl(QString::fromStdString(adresse)).host();
  if (hote.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
      QHostAddress(hote).isLoopback())
    return true;

  if (!QNetworkInformation::instance() && !QNetworkInformation::loadDefaultBackend())
    QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
  const QNetworkInformation* information = QNetworkInformation::instance();
  if (!information)
    return true;
  return information->reachability() != QNetworkInformation::Reachability::Disconnected;
}

} // namespace oblitrix
