// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/plateforme/CoffreMotDePasse.h"

#include <array>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sodium.h>

namespace oblitrix {

namespace {

using Cle = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

// Wipes the key from memory whatever way the caller leaves.
struct CleEnMemoire
{
  Cle octets{};
  ~CleEnMemoire() { sodium_memzero(octets.data(), octets.size()); }
};

bool LireCle(const QString& chemin, Cle& cle)
{
  const QByteArray local = QFile::encodeName(chemin);
  const int fd = ::open(local.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0)
    return false;
  struct stat etat
  {
  };
  bool ok = ::fstat(fd, &etat) == 0 && S_ISREG(etat.st_mode) &&
            etat.st_size == static_cast<off_t>(cle.size()) &&
            ::read(fd, cle.data(), cle.size()) == static_cast<ssize_t>(cle.size());
  // A key others could read protects nothing: take it back to its owner alone.
  if (ok && (etat.st_mode & 077) != 0)
    ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
  ::close(fd);
  return ok;
}

bool CreerCle(const QString& chemin, Cle& cle)
{
  const QString dossier = QFileInfo(chemin).absolutePath();
  if (!QDir().mkpath(dossier))
    return false;
  const QByteArray local = QFile::encodeName(chemin);
  // A key of the wrong size (damaged) is replaced; passwords stored under it are lost anyway.
  ::unlink(local.constData());
  const int fd = ::open(local.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                        S_IRUSR | S_IWUSR);
  if (fd < 0)
    return false;
  randombytes_buf(cle.data(), cle.size());
  const bool ok =
      ::write(fd, cle.data(), cle.size()) == static_cast<ssize_t>(cle.size()) && ::fsync(fd) == 0;
  ::close(fd);
  if (!ok)
    ::unlink(local.constData());
  return ok;
}

} // namespace

CoffreMotDePasse::CoffreMotDePasse(QString cheminCle) : cheminCle_(std::move(cheminCle)) {}

QString CoffreMotDePasse::CheminCleParDefaut()
{
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/TIMBRES/motdepasse.cle");
}

QString CoffreMotDePasse::Proteger(const QString& motDePasse) const
{
  if (motDePasse.isEmpty() || sodium_init() < 0)
    return {};
  CleEnMemoire cle;
  if (!LireCle(cheminCle_, cle.octets) && !CreerCle(cheminCle_, cle.octets))
    return {};

  QByteArray clair = motDePasse.toUtf8();
  QByteArray forme(static_cast<qsizetype>(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) +
                       clair.size(),
                   '\0');
  auto* sortie = reinterpret_cast<unsigned char*>(forme.data());
  randombytes_buf(sortie, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(sortie + crypto_secretbox_NONCEBYTES,
                        reinterpret_cast<const unsigned char*>(clair.constData()),
                        static_cast<unsigned long long>(clair.size()), sortie, cle.octets.data());
  sodium_memzero(clair.data(), static_cast<std::size_t>(clair.size()));
  return QString::fromLatin1(forme.toBase64());
}

QString CoffreMotDePasse::Retrouver(const QString& forme) const
{
  if (forme.isEmpty() || sodium_init() < 0)
    return {};
  const auto decodage =
      QByteArray::fromBase64Encoding(forme.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (!decodage)
    return {};
  const QByteArray& chiffre = *decodage;
  constexpr qsizetype entete = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
  if (chiffre.size() < entete)
    return {};
  CleEnMemoire cle;
  if (!LireCle(cheminCle_, cle.octets))
    return {};

  const auto* entree = reinterpret_cast<const unsigned char*>(chiffre.constData());
  QByteArray clair(chiffre.size() - entete, '\0');
  if (crypto_secretbox_open_easy(
          reinterpret_cast<unsigned char*>(clair.data()), entree + crypto_secretbox_NONCEBYTES,
          static_cast<unsigned long long>(chiffre.size()) - crypto_secretbox_NONCEBYTES, entree,
          cle.octets.data()) != 0)
    return {};
  const QString motDePasse = QString::fromUtf8(clair);
  sodium_memzero(clair.data(), static_cast<std::size_t>(clair.size()));
  return motDePasse;
}

} // namespace oblitrix
