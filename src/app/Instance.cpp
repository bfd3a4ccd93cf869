// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

#include <unistd.h>

namespace oblitrix {

namespace {

constexpr int AttenteConnexionMs = 1000;

} // namespace

Instance::Instance(const QString& dossierDonnees, QObject* parent) : QObject(parent)
{
  const QString dossier = QDir(dossierDonnees).absolutePath();
  const QByteArray empreinte =
      QCryptographicHash::hash(dossier.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
  // The user id keeps two users' sockets apart; the folder's digest, two data folders.
  nomServeur_ = QStringLiteral("oblitrix-%1-%2").arg(getuid()).arg(QString::fromLatin1(empreinte));
  verrou_ = std::make_unique<QLockFile>(QDir(dossier).filePath(QStringLiteral(".oblitrix.lock")));
  verrou_->setStaleLockTime(0);
}

Instance::~Instance()
{
  if (serveur_ != nullptr) {
    serveur_->close();
  }
  if (verrou_ != nullptr) {
    verrou_->unlock();
  }
}

bool Instance::prendre()
{
  if (verrou_->tryLock(0)) {
    ecouter();
    return true;
  }
  if (verrou_->error() != QLockFile::LockFailedError) {
    // The folder cannot hold a lock file (read-only…): run without the guard.
    ecouter();
    return true;
  }
  QLocalSocket socket;
  socket.connectToServer(nomServeur_);
  if (socket.waitForConnected(AttenteConnexionMs)) {
    socket.write("premier-plan\n");
    socket.waitForBytesWritten(AttenteConnexionMs);
    socket.disconnectFromServer();
  }
  return false;
}

void Instance::ecouter()
{
  // A crashed run leaves its socket file behind.
  QLocalServer::removeServer(nomServeur_);
  serveur_ = new QLocalServer(this);
  serveur_->setSocketOptions(QLocalServer::UserAccessOption);
  connect(serveur_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* client = serveur_->nextPendingConnection()) {
      connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
      emit premierPlanDemande();
    }
  });
  serveur_->listen(nomServeur_);
}

} // namespace oblitrix
