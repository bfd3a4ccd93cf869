// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/VerrouDossier.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace oblitrix {

namespace {

constexpr std::string_view MarqueFenetre = "fenetre";
constexpr std::string_view MarqueCommande = "commande";

// The holder's mark, written in the lock file by whoever holds it: a window that still runs.
bool tenuParUneFenetre(int fd)
{
  char tampon[32] = {};
  const ssize_t n = ::pread(fd, tampon, sizeof tampon - 1, 0);
  const std::string_view marque(tampon, n > 0 ? static_cast<std::size_t>(n) : 0);
  if (!marque.starts_with(MarqueFenetre)) {
    return false;
  }
  // A window that was killed leaves its mark; the next holder rewrites it.
  const long pid = std::strtol(tampon + MarqueFenetre.size(), nullptr, 10);
  return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

Erreur erreurOccupe(bool parFenetre, const std::filesystem::path& dossier)
{
  const std::string qui = parFenetre
                              ? "la fenêtre d'Oblitrix, ouverte sur ce dossier"
                              : "une autre commande d'Oblitrix, qui ne l'a pas rendu à temps";
  return Erreur{
      "Le dossier des données " + dossier.string() + " est utilisé par " + qui +
          " : rien n'a été modifié." +
          (parFenetre ? " Fermez la fenêtre, puis recommencez." : " Recommencez dans un instant."),
      "Dossier des données occupé"};
}

} // namespace

VerrouDossier::~VerrouDossier()
{
  rendre();
}

void VerrouDossier::rendre()
{
  if (fd_ >= 0) {
    // The holder's text only informs the message of a refused lock: a failure to clear it
    // changes nothing, the lock goes with the descriptor.
    if (::ftruncate(fd_, 0) != 0) {
    }
    ::close(fd_); // releases the lock
    fd_ = -1;
  }
}

Statut VerrouDossier::prendre(const std::filesystem::path& dossier, TitulaireVerrou titulaire,
                              std::chrono::milliseconds attente)
{
  rendre();
  const std::filesystem::path chemin = dossier / NomFichierVerrou;
  const int fd = ::open(chemin.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    const int code = errno;
    if (code == EROFS || code == EACCES || code == EPERM || code == ENOENT) {
      return {};
    }
    return Erreur{"Impossible de verrouiller le dossier des données " + dossier.string(),
                  "Erreur de fichier"};
  }
  const auto limite = std::chrono::steady_clock::now() + attente;
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      break;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) {
      // A file system without locks: nothing to coordinate with.
      ::close(fd);
      return {};
    }
    const bool parFenetre = tenuParUneFenetre(fd);
    if (parFenetre || std::chrono::steady_clock::now() >= limite) {
      ::close(fd);
      return erreurOccupe(parFenetre, dossier);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const std::string_view marque =
      titulaire == TitulaireVerrou::Fenetre ? MarqueFenetre : MarqueCommande;
  const std::string texte = std::string(marque) + " " + std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) == 0 &&
      ::pwrite(fd, texte.data(), texte.size(), 0) != static_cast<ssize_t>(texte.size())) {
    // Without the holder's text a refusal names no holder; the lock itself is taken.
  }
  fd_ = fd;
  return {};
}

} // namespace oblitrix
