// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/AppelsSysteme.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace oblitrix {

Erreur ErreurSysteme(const std::string& action, const std::filesystem::path& chemin, int code)
{
  return Erreur{action + " " + chemin.string() + " : " + std::strerror(code), "Erreur de fichier"};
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

mode_t ModeDuNouveauFichier(const std::filesystem::path& chemin)
{
  struct stat etat;
  if (::stat(chemin.c_str(), &etat) == 0) {
    return etat.st_mode & 07777;
  }
  const mode_t masque = ::umask(0);
  ::umask(masque);
  return 0666 & ~masque;
}

} // namespace oblitrix
