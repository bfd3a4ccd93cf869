#include "update/plateforme/TransfertQt.h"

#include <QAuthenticator>
#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include "update/MiseAJour.h"

namespace oblitrix {

namespace {

// Errors of the connection itself (refused, closed before the announced end, redirect loop or
// redirect elsewhere…): whatever body came is not an answer to trust.
bool EchecDeConnexion(QNetworkReply::NetworkError erreur)
{
  return (erreur > QNetworkReply::NoError && erreur <= QNetworkReply::UnknownProxyError) ||
         erreur == QNetworkReply::ProtocolFailure || erreur == QNetworkReply::ProtocolUnknownError;
}

} // namespace

TransfertQt::TransfertQt(std::chrono::milliseconds delai) : delai_(delai) {}

std::size_t TransfertQt::TailleMaximale(std::string_view adresse)
{
  const std::string_view fichier = adresse.substr(adresse.rfind('/') + 1);
  return fichier == ProgrammeDistant ? TailleMaximaleProgramme : TailleMaximaleFichier;
}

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
  // Credentials go to the update server only: a redirect elsewhere is not followed.
  requete.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
  requete.setMaximumRedirectsAllowed(5);
  QNetworkReply* reponse = gestionnaire_.get(requete);

  // An answer announced or growing beyond its size is cut off at once, before it fills memory.
  const auto limite = static_cast<qint64>(TailleMaximale(adresse));
  bool tropVolumineux = false;
  const auto arreterSiTropGros = [&](qint64 recus) {
    if (recus > limite && !tropVolumineux) {
      tropVolumineux = true;
      reponse->abort();
    }
  };
  QObject::connect(reponse, &QNetworkReply::metaDataChanged, [&] {
    const QVariant annonce = reponse->header(QNetworkRequest::ContentLengthHeader);
    if (annonce.isValid())
      arreterSiTropGros(annonce.toLongLong());
  });
  QObject::connect(reponse, &QNetworkReply::downloadProgress,
                   [&](qint64 recus, qint64) { arreterSiTropGros(recus); });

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
  const bool delaiDepasse =
    erreur == QNetworkReply::OperationCanceledError || erreur == QNetworkReply::TimeoutError;
  if (tropVolumineux || (EchecDeConnexion(erreur) && !delaiDepasse)) {
    resultat.issue = IssueTransfert::Echec;
  } else if (delaiDepasse) {
    resultat.issue = IssueTransfert::DelaiDepasse;
  } else if (statut.isValid()) {
    resultat.issue = IssueTransfert::Reponse;
    resultat.statutHttp = statut.toInt();
    const QByteArray corps = reponse->readAll();
    resultat.corps.assign(corps.constData(), static_cast<std::size_t>(corps.size()));
  }
  // The handlers above capture this call's variables: none may run once it has returned.
  QObject::disconnect(reponse, nullptr, nullptr, nullptr);
  reponse->deleteLater();
  return resultat;
}

} // namespace oblitrix
