// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/AppelsSysteme.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace oblitrix {

namespace fs = std::filesystem;

std::string TexteErreurSysteme(int code)
{
  switch (code) {
  case EACCES:
    return "permission refusée";
  case EPERM:
    return "opération non permise";
  case EROFS:
    return "système de fichiers en lecture seule";
  case ENOSPC:
    return "plus de place sur le disque";
  case EDQUOT:
    return "quota de disque dépassé";
  case EFBIG:
    return "fichier trop volumineux";
  case ENOENT:
    return "fichier ou dossier introuvable";
  case ENOTDIR:
    return "un élément du chemin n'est pas un dossier";
  case EISDIR:
    return "c'est un dossier";
  case EEXIST:
    return "le fichier existe déjà";
  case ENOTEMPTY:
    return "dossier non vide";
  case ENAMETOOLONG:
    return "nom de fichier trop long";
  case ELOOP:
    return "lien symbolique refusé ou trop de liens symboliques";
  case EXDEV:
    return "les deux fichiers sont sur des disques différents";
  case EIO:
    return "erreur d'entrée-sortie du disque";
  case EMFILE:
    return "trop de fichiers ouverts par le programme";
  case ENFILE:
    return "trop de fichiers ouverts sur le système";
  case ENOMEM:
    return "mémoire insuffisante";
  case EBUSY:
    return "ressource occupée";
  case ETXTBSY:
    return "fichier exécutable en cours d'utilisation";
  case EAGAIN:
    return "ressource momentanément indisponible";
  case EINTR:
    return "appel interrompu";
  case EINVAL:
    return "argument invalide";
  case EBADF:
    return "descripteur de fichier invalide";
  case ENOLCK:
    return "aucun verrou disponible";
  case EOPNOTSUPP:
    return "opération non prise en charge";
  case ESTALE:
    return "fichier réseau périmé";
  case ENODEV:
    return "périphérique introuvable";
  case ENXIO:
    return "périphérique ou adresse introuvable";
  case ETIMEDOUT:
    return "délai dépassé";
  default:
    return "erreur système n° " + std::to_string(code);
  }
}

std::string TexteErreurSysteme(const std::error_code& code)
{
  if (code.category() == std::generic_category() || code.category() == std::system_category()) {
    return TexteErreurSysteme(code.value());
  }
  return code.message();
}

Erreur ErreurSysteme(const std::string& action, const fs::path& chemin, int code)
{
  return Erreur{action + " " + chemin.string() + " : " + TexteErreurSysteme(code),
                "Erreur de fichier"};
}

bool ToutEcrire(int fd, std::string_view octets)
{
  while (!octets.empty()) {
    const ssize_t n = ::write(fd, octets.data(), octets.size());
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    octets.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

mode_t ModeDuNouveauFichier(const fs::path& chemin)
{
  struct stat etat;
  if (::stat(chemin.c_str(), &etat) == 0) {
    return etat.st_mode & 07777;
  }
  const mode_t masque = ::umask(0);
  ::umask(masque);
  return 0666 & ~masque;
}

Resultat<fs::path> FichierEcrit(const fs::path& chemin)
{
  // As the kernel does: at most 40 links followed.
  constexpr int LiensMaximum = 40;
  fs::path courant = chemin;
  for (int n = 0; n <= LiensMaximum; ++n) {
    struct stat etat;
    if (::lstat(courant.c_str(), &etat) != 0 || !S_ISLNK(etat.st_mode)) {
      return courant;
    }
    if (etat.st_uid != ::geteuid()) {
      return Erreur{"Le lien symbolique " + courant.string() +
                        " appartient à un autre utilisateur : rien n'est écrit à travers lui.",
                    "Erreur de fichier"};
    }
    std::error_code erreur;
    const fs::path cible = fs::read_symlink(courant, erreur);
    if (erreur) {
      return ErreurSysteme("Impossible de suivre le lien", courant, erreur.value());
    }
    courant = (cible.is_absolute() ? cible : courant.parent_path() / cible).lexically_normal();
  }
  return ErreurSysteme("Impossible de suivre le lien", chemin, ELOOP);
}

Statut SynchroniserDossier(const fs::path& dossier)
{
  const fs::path chemin = dossier.empty() ? fs::path(".") : dossier;
  const int fd = ::open(chemin.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    return ErreurSysteme("Impossible d'ouvrir le dossier", chemin, errno);
  }
  const int resultat = ::fsync(fd);
  const int code = errno;
  ::close(fd);
  if (resultat != 0 && code != EINVAL && code != EROFS) {
    return ErreurSysteme("Impossible d'écrire le dossier", chemin, code);
  }
  return {};
}

} // namespace oblitrix
