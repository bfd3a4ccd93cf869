// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/plateforme/TransfertQt.h"

#include "update/MiseAJour.h"

#include <QAuthenticator>
#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace oblitrix {

namespace {

// No server reached at all: refused, host unknown, no network, proxy down.
bool Injoignable(QNetworkReply::NetworkError erreur)
{
  switch (erreur) {
  case QNetworkReply::ConnectionRefusedError:
  case QNetworkReply::HostNotFoundError:
  case QNetworkReply::TemporaryNetworkFailureError:
  case QNetworkReply::NetworkSessionFailedError:
  case QNetworkReply::BackgroundRequestNotAllowedError:
  case QNetworkReply::UnknownNetworkError:
    return true;
  default:
    return erreur >= QNetworkReply::ProxyConnectionRefusedError &&
           erreur <= QNetworkReply::UnknownProxyError;
  }
}

// A server answered, but not in a way to trust: closed before the announced end, a redirect
// loop or a redirect elsewhere, a certificate that does not hold, a broken protocol.
bool ReponseATrahi(QNetworkReply::NetworkError erreur)
{
  return erreur == QNetworkReply::RemoteHostClosedError ||
         erreur == QNetworkReply::SslHandshakeFailedError ||
         erreur == QNetworkReply::TooManyRedirectsError ||
         erreur == QNetworkReply::InsecureRedirectError ||
         erreur == QNetworkReply::ProtocolFailure ||
         erreur == QNetworkReply::ProtocolUnknownError ||
         erreur == QNetworkReply::ProtocolInvalidOperationError;
}

} // namespace

TransfertQt::TransfertQt(std::chrono::milliseconds silence, std::chrono::milliseconds total)
    : silence_(silence), total_(total)
{
}

std::chrono::milliseconds TransfertQt::DelaiTotal(std::string_view adresse) const
{
  return TailleMaximale(adresse) == TailleMaximaleProgramme ? total_ * 10 : total_;
}

std::size_t TransfertQt::TailleMaximale(std::string_view adresse)
{
  const std::string_view fichier = adresse.substr(adresse.rfind('/') + 1);
  return fichier == ProgrammeDistant ? TailleMaximaleProgramme : TailleMaximaleFichier;
}

ReponseTransfert TransfertQt::Telecharger(const std::string& adresse,
                                          const Identifiants& identifiants, SuiviTransfert& suivi)
{
  ReponseTransfert resultat;
  const QUrl url(QString::fromStdString(adresse), QUrl::StrictMode);
  const QString schema = url.scheme().toLower();
  // Only the web: an address must never make the update read a local file.
  if (!url.isValid() || (schema != QLatin1String("http") && schema != QLatin1String("https")) ||
      url.host().isEmpty())
    return resultat;

  // Credentials that worked once are cached by the manager; new ones must be the ones offered.
  if (identifiants.utilisateur != derniers_.utilisateur ||
      identifiants.motDePasse != derniers_.motDePasse) {
    gestionnaire_.clearAccessCache();
    derniers_ = identifiants;
  }

  QNetworkRequest requete(url);
  requete.setTransferTimeout(static_cast<int>(silence_.count()));
  // Credentials go to the update server only: a redirect elsewhere is not followed.
  requete.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::SameOriginRedirectPolicy);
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
  QObject::connect(reponse, &QNetworkReply::downloadProgress, [&](qint64 recus, qint64 total) {
    arreterSiTropGros(recus);
    suivi.Progression(recus, total > 0 ? total : -1);
  });

  // The whole answer in time, and the user's stop, whatever the server sends meanwhile.
  bool horsDelai = false;
  bool annule = false;
  QTimer delaiTotal;
  delaiTotal.setSingleShot(true);
  QObject::connect(&delaiTotal, &QTimer::timeout, [&] {
    horsDelai = true;
    reponse->abort();
  });
  delaiTotal.start(DelaiTotal(adresse));
  QTimer surveillance;
  QObject::connect(&surveillance, &QTimer::timeout, [&] {
    if (!annule && suivi.Annule()) {
      annule = true;
      reponse->abort();
    }
  });
  surveillance.start(50);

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

  // User input goes on: the window shows a modal progress box whose only button stops this.
  QEventLoop boucle;
  QObject::connect(reponse, &QNetworkReply::finished, &boucle, &QEventLoop::quit);
  if (!reponse->isFinished())
    boucle.exec();
  QObject::disconnect(authentification);
  delaiTotal.stop();
  surveillance.stop();

  const QNetworkReply::NetworkError erreur = reponse->error();
  const QVariant statut = reponse->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  // Qt 6.4 reports its own time-out as a cancellation; later versions as a time-out.
  const bool delaiDepasse =
      erreur == QNetworkReply::OperationCanceledError || erreur == QNetworkReply::TimeoutError;
  if (annule) {
    resultat.issue = IssueTransfert::Annule;
  } else if (horsDelai) {
    resultat.issue = IssueTransfert::DelaiDepasse;
  } else if (tropVolumineux || ReponseATrahi(erreur)) {
    resultat.issue = IssueTransfert::ReponseIncorrecte;
  } else if (delaiDepasse) {
    resultat.issue = IssueTransfert::DelaiDepasse;
  } else if (Injoignable(erreur)) {
    resultat.issue = IssueTransfert::Echec;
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
