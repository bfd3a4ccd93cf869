// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/VerrouDossier.h"

#include "base/AppelsSysteme.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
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
      TitreDossierOccupe};
}

Erreur erreurVerrou(const std::filesystem::path& dossier, const std::filesystem::path& chemin,
                    const char* echec, int code)
{
  return Erreur{"Impossible de verrouiller le dossier " + dossier.string() +
                    " : le fichier de verrou " + chemin.string() + " " + echec + " (" +
                    TexteErreurSysteme(code) + "). Rien n'y est écrit sans ce verrou.",
                TitreVerrouImpossible};
}

// The lock file: read and write when it may (the holder's mark is written in it), read only
// when it belongs to someone else or the folder is read-only, since a lock needs no more.
int ouvrirFichierVerrou(const std::filesystem::path& chemin, int& code)
{
  int fd = ::open(chemin.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
  code = errno;
  if (fd < 0 && (code == EACCES || code == EPERM || code == EROFS)) {
    fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    // A file that is not there could not be made: the first cause is the one to tell.
    if (fd < 0 && errno != ENOENT) {
      code = errno;
    }
  }
  if (fd < 0) {
    return -1;
  }
  struct stat etat;
  if (::fstat(fd, &etat) != 0 || !S_ISREG(etat.st_mode)) {
    code = EINVAL;
    ::close(fd);
    return -1;
  }
  return fd;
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
  int code = 0;
  const int fd = ouvrirFichierVerrou(chemin, code);
  if (fd < 0) {
    return erreurVerrou(dossier, chemin, "ne peut pas être ouvert", code);
  }
  const auto limite = std::chrono::steady_clock::now() + attente;
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      break;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) {
      code = errno;
      ::close(fd);
      return erreurVerrou(dossier, chemin, "ne peut pas être verrouillé", code);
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
