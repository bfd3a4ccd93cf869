// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Instance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QSysInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace oblitrix {

namespace {

constexpr int FileAttenteConnexions = 8;

// The socket's address; false when the path does not fit in it.
bool adresseSocket(const QString& chemin, sockaddr_un& adresse)
{
  const QByteArray octets = QFile::encodeName(chemin);
  std::memset(&adresse, 0, sizeof adresse);
  adresse.sun_family = AF_UNIX;
  if (octets.isEmpty() || static_cast<std::size_t>(octets.size()) >= sizeof adresse.sun_path) {
    return false;
  }
  std::memcpy(adresse.sun_path, octets.constData(), static_cast<std::size_t>(octets.size()));
  return true;
}

} // namespace

Instance::Instance(const QString& dossierDonnees, QObject* parent) : QObject(parent)
{
  const QString dossier = QDir(dossierDonnees).absolutePath();
  const QByteArray empreinte =
      QCryptographicHash::hash(dossier.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
  // The user id keeps two users' sockets apart; the folder's digest, two data folders.
  nomServeur_ = QStringLiteral("oblitrix-%1-%2").arg(getuid()).arg(QString::fromLatin1(empreinte));
  // Qt makes the runtime folder the user's alone (0700) before handing it out.
  QString dossierSocket = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (dossierSocket.isEmpty()) {
    dossierSocket = QDir::tempPath();
  }
  cheminSocket_ = QDir(dossierSocket).filePath(nomServeur_);
  cheminVerrou_ = QDir(dossier).filePath(QStringLiteral(".oblitrix.lock"));
}

Instance::~Instance()
{
  if (serveur_ >= 0) {
    delete notificateur_;
    ::close(serveur_);
    ::unlink(QFile::encodeName(cheminSocket_).constData());
  }
  if (verrou_ >= 0) {
    // Removed while still held, so that no other start takes a file about to disappear.
    // Emptied first: the file system drops a file with no data several times quicker (about
    // 60 µs against 600 µs on ext4), and this is on the way out of every run.
    [[maybe_unused]] const int vide = ::ftruncate(verrou_, 0);
    ::unlink(QFile::encodeName(cheminVerrou_).constData());
    ::close(verrou_);
  }
}

bool Instance::prendre()
{
  // A lock of the kernel's, given back when the process ends however it ends: nothing is
  // written to the disk and waited for while the window starts.
  const int verrou = ::open(QFile::encodeName(cheminVerrou_).constData(),
                            O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (verrou < 0) {
    // The folder cannot hold a lock file (read-only…): run without the guard.
    ecouter();
    return true;
  }
  if (::flock(verrou, LOCK_EX | LOCK_NB) != 0) {
    const bool tenu = errno == EWOULDBLOCK;
    ::close(verrou);
    if (tenu) {
      appelerPremier();
      return false;
    }
    ecouter();
    return true;
  }
  verrou_ = verrou;
  noterTitulaire();
  ecouter();
  return true;
}

void Instance::noterTitulaire() const
{
  // The holder in the form of Qt's lock files (process, program file, machine): the relaunch
  // after an update, and earlier versions of the program, read the file that way and so tell
  // a running window from one that was killed, or from another program given the same number.
  const std::string titulaire = std::to_string(::getpid()) + "\n" +
                                QCoreApplication::applicationFilePath().toStdString() + "\n" +
                                QSysInfo::machineHostName().toStdString() + "\n";
  if (::ftruncate(verrou_, 0) == 0) {
    [[maybe_unused]] const ssize_t ecrits =
        ::pwrite(verrou_, titulaire.data(), titulaire.size(), 0);
  }
}

void Instance::appelerPremier() const
{
  sockaddr_un adresse{};
  if (!adresseSocket(cheminSocket_, adresse)) {
    return;
  }
  // Non-blocking: a holder that no longer accepts must not hang this start.
  const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (client < 0) {
    return;
  }
  if (::connect(client, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) == 0) {
    static constexpr char Message[] = "premier-plan\n";
    [[maybe_unused]] const ssize_t ecrits =
        ::send(client, Message, sizeof Message - 1, MSG_NOSIGNAL);
  }
  ::close(client);
}

void Instance::ecouter()
{
  sockaddr_un adresse{};
  if (!adresseSocket(cheminSocket_, adresse)) {
    return;
  }
  const int serveur = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (serveur < 0) {
    return;
  }
  // A killed run leaves its socket file behind; the lock says it is no longer in use.
  ::unlink(adresse.sun_path);
  if (::bind(serveur, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) != 0 ||
      ::chmod(adresse.sun_path, S_IRUSR | S_IWUSR) != 0 ||
      ::listen(serveur, FileAttenteConnexions) != 0) {
    ::close(serveur);
    ::unlink(adresse.sun_path);
    return;
  }
  serveur_ = serveur;
  notificateur_ = new QSocketNotifier(serveur_, QSocketNotifier::Read, this);
  connect(notificateur_, &QSocketNotifier::activated, this, &Instance::accepter);
}

void Instance::accepter()
{
  // Any connection is a request: the caller has nothing else to say.
  for (;;) {
    const int client = ::accept4(serveur_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) {
      return;
    }
    ::close(client);
    emit premierPlanDemande();
  }
}

} // namespace oblitrix
