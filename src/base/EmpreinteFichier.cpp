// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/EmpreinteFichier.h"

#include "base/FichierTexte.h"

#include <sys/stat.h>

namespace oblitrix {

std::uint64_t Condense(std::string_view octets)
{
  std::uint64_t h = 14695981039346656037ULL;
  for (const char c : octets) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ULL;
  }
  return h;
}

EmpreinteFichier EmpreinteFichier::De(const std::filesystem::path& chemin)
{
  EmpreinteFichier e;
  struct stat etat;
  if (::stat(chemin.c_str(), &etat) != 0) {
    return e;
  }
  e.present_ = true;
  e.peripherique_ = etat.st_dev;
  e.inode_ = etat.st_ino;
  e.taille_ = static_cast<std::uintmax_t>(etat.st_size);
  e.modifieNs_ = static_cast<std::int64_t>(etat.st_mtim.tv_sec) * 1000000000 + etat.st_mtim.tv_nsec;
  if (const Resultat<std::string> octets = LireOctetsDonnees(chemin)) {
    e.lisible_ = true;
    e.condense_ = Condense(*octets);
  }
  return e;
}

bool EmpreinteFichier::memeContenu(const EmpreinteFichier& autre) const
{
  if (present_ != autre.present_) {
    return false;
  }
  if (!present_) {
    return true;
  }
  if (peripherique_ == autre.peripherique_ && inode_ == autre.inode_ && taille_ == autre.taille_ &&
      modifieNs_ == autre.modifieNs_) {
    return true;
  }
  return lisible_ && autre.lisible_ && taille_ == autre.taille_ && condense_ == autre.condense_;
}

} // namespace oblitrix
