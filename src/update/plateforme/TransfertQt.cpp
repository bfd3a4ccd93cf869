#include "update/plateforme/TransfertQt.h"

#include <QAuthenticator>
#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace oblitrix {

TransfertQt::TransfertQt(std::chrono::milliseconds delai) : delai_(delai) {}

ReponseTransfert TransfertQt::Telecharger(const std::string& adresse, const Identifiants& identifiants)
{
  ReponseTransfert resultat;
  const QUrl url(QString::fromStdString(adresse), QUrl::StrictMode);
  const QString schema = url.scheme().toLower();
  // Only the web: an address must never make the update read a local file.
  if (!url.isValid() || (schema != QLatin1String("http") && schema != QLatin1String("https")) ||
      url.host().isEmpty())
    return resultat;

  // Credentials that worked once are cached by the manager; new ones must be the ones offered.
  if (identifiants.utilisateur != derniers_.utilisateur || identifiants.motDePasse != derniers_.motDePasse) {
    gestionnaire_.clearAccessCache();
    derniers_ = identifiants;
  }

  QNetworkRequest requete(url);
  requete.setTransferTimeout(static_cast<int>(delai_.count()));
  QNetworkReply* reponse = gestionnaire_.get(requete);

  // Offered once per request: a refused pair then ends with the server's 401 page.
  bool offerts = false;
  const auto authentification = QObject::connect(
    &gestionnaire_, &QNetworkAccessManager::authenticationRequired,
    [&](QNetworkReply* demandeur, QAuthenticator* authentificateur) {
      if (demandeur != reponse || offerts || identifiants.utilisateur.empty())
        return;
      offerts = true;
      authentificateur->setUser(QString::fromStdString(identifiants.utilisateur));
      authentificateur->setPassword(QString::fromStdString(identifiants.motDePasse));
    });

  QEventLoop boucle;
  QObject::connect(reponse, &QNetworkReply::finished, &boucle, &QEventLoop::quit);
  if (!reponse->isFinished())
    boucle.exec(QEventLoop::ExcludeUserInputEvents);
  QObject::disconnect(authentification);

  const QNetworkReply::NetworkError erreur = reponse->error();
  const QVariant statut = reponse->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  // Qt 6.4 reports its own time-out as a cancellation; later versions as a time-out.
  if (erreur == QNetworkReply::OperationCanceledError || erreur == QNetworkReply::TimeoutError) {
    resultat.issue = IssueTransfert::DelaiDepasse;
  } else if (statut.isValid()) {
    resultat.issue = IssueTransfert::Reponse;
    resultat.statutHttp = statut.toInt();
    const QByteArray corps = reponse->readAll();
    resultat.corps.assign(corps.constData(), static_cast<std::size_t>(corps.size()));
  }
  reponse->deleteLater();
  return resultat;
}

} // namespace oblitrix
