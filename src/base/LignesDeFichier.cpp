// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/LignesDeFichier.h"

#include "base/AppelsSysteme.h"
#include "base/FichierTexte.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace oblitrix {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t TailleBloc = 64 * 1024;

// An open file (its descriptor closed at the end), or why it is not one: an absent file reads as
// an empty one.
class FichierLu
{
public:
  explicit FichierLu(const fs::path& chemin)
  {
    fd_ = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd_ < 0) {
      if (errno != ENOENT) {
        erreur_ = ErreurSysteme("Impossible de lire", chemin, errno);
      }
      return;
    }
    struct stat etat;
    if (::fstat(fd_, &etat) != 0) {
      erreur_ = ErreurSysteme("Impossible de lire", chemin, errno);
    } else if (!S_ISREG(etat.st_mode)) {
      erreur_ = Erreur{"Le fichier " + chemin.string() +
                           " n'est pas un fichier ordinaire : il n'est pas lu.",
                       TitreFichierRefuse};
    } else {
      taille_ = etat.st_size;
    }
  }
  ~FichierLu()
  {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  FichierLu(const FichierLu&) = delete;
  FichierLu& operator=(const FichierLu&) = delete;

  const std::optional<Erreur>& erreur() const { return erreur_; }
  bool present() const { return fd_ >= 0 && !erreur_; }
  off_t taille() const { return taille_; }

  // Reads up to `n` bytes at `position`; false on an error.
  bool lire(off_t position, std::size_t n, std::string& tampon)
  {
    tampon.resize(n);
    std::size_t lus = 0;
    while (lus < n) {
      const ssize_t r =
          ::pread(fd_, tampon.data() + lus, n - lus, position + static_cast<off_t>(lus));
      if (r < 0 && errno == EINTR) {
        continue;
      }
      if (r <= 0) {
        break;
      }
      lus += static_cast<std::size_t>(r);
    }
    tampon.resize(lus);
    return lus == n;
  }

private:
  int fd_ = -1;
  off_t taille_ = 0;
  std::optional<Erreur> erreur_;
};

} // namespace

Statut LireLignesCloses(const fs::path& chemin, const std::function<void(std::string_view)>& ligne)
{
  FichierLu fichier(chemin);
  if (fichier.erreur()) {
    return *fichier.erreur();
  }
  if (!fichier.present()) {
    return {};
  }
  std::string reste;
  std::string bloc;
  bool sauter = false; // within a line too long to be a record
  for (off_t position = 0; position < fichier.taille();) {
    const std::size_t n =
        static_cast<std::size_t>(std::min<off_t>(TailleBloc, fichier.taille() - position));
    if (!fichier.lire(position, n, bloc)) {
      return ErreurSysteme("Impossible de lire", chemin, errno != 0 ? errno : EIO);
    }
    position += static_cast<off_t>(n);
    std::string_view vue = bloc;
    for (std::size_t fin = vue.find('\n'); fin != std::string_view::npos; fin = vue.find('\n')) {
      if (!sauter) {
        if (reste.empty()) {
          ligne(vue.substr(0, fin));
        } else {
          reste.append(vue.substr(0, fin));
          ligne(reste);
          reste.clear();
        }
      }
      sauter = false;
      vue.remove_prefix(fin + 1);
    }
    if (!sauter) {
      reste.append(vue);
      if (reste.size() > LongueurMaximumLigne) {
        reste.clear();
        sauter = true;
      }
    }
  }
  return {};
}

Statut LireLignesClosesALEnvers(const fs::path& chemin,
                                const std::function<bool(std::string_view)>& ligne)
{
  FichierLu fichier(chemin);
  if (fichier.erreur()) {
    return *fichier.erreur();
  }
  if (!fichier.present()) {
    return {};
  }
  // `tampon` holds the bytes from `debut` to the end of what is not yet handed out. While
  // `coupe`, its end belongs to a line not to hand out: the torn end of the file, or a line too
  // long to be a record.
  std::string tampon;
  std::string bloc;
  off_t debut = fichier.taille();
  bool coupe = true;
  for (;;) {
    if (coupe) {
      const std::size_t p = tampon.rfind('\n');
      if (p == std::string::npos) {
        tampon.clear();
      } else {
        tampon.resize(p + 1);
        coupe = false;
      }
    }
    // From here `tampon` ends with a line end: each line whose start is read goes out.
    while (!coupe && !tampon.empty()) {
      const std::size_t p =
          tampon.size() >= 2 ? tampon.rfind('\n', tampon.size() - 2) : std::string::npos;
      if (p == std::string::npos && debut > 0) {
        break;
      }
      const std::size_t d = p == std::string::npos ? 0 : p + 1;
      if (!ligne(std::string_view(tampon).substr(d, tampon.size() - 1 - d))) {
        return {};
      }
      tampon.resize(d);
    }
    if (debut == 0) {
      return {};
    }
    if (tampon.size() > LongueurMaximumLigne) {
      tampon.clear();
      coupe = true;
    }
    const std::size_t n = static_cast<std::size_t>(std::min<off_t>(TailleBloc, debut));
    debut -= static_cast<off_t>(n);
    if (!fichier.lire(debut, n, bloc)) {
      return ErreurSysteme("Impossible de lire", chemin, errno != 0 ? errno : EIO);
    }
    tampon.insert(0, bloc);
  }
}

} // namespace oblitrix
