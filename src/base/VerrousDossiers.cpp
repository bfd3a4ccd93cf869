// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/VerrousDossiers.h"

#include "base/AppelsSysteme.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <tuple>

namespace oblitrix {

namespace fs = std::filesystem;

VerrousDossiers::~VerrousDossiers()
{
  rendre();
}

void VerrousDossiers::rendre()
{
  // The last taken first.
  while (!tenus_.empty()) {
    tenus_.pop_back();
  }
}

Statut VerrousDossiers::prendre(const std::vector<fs::path>& dossiers, TitulaireVerrou titulaire,
                                std::chrono::milliseconds attente)
{
  rendre();
  struct AVerrouiller
  {
    dev_t peripherique;
    ino_t inode;
    fs::path dossier;
  };
  std::vector<AVerrouiller> liste;
  for (const fs::path& dossier : dossiers) {
    const fs::path chemin = dossier.empty() ? fs::path(".") : dossier;
    struct stat etat;
    if (::stat(chemin.c_str(), &etat) != 0) {
      const int code = errno;
      return Erreur{"Impossible de verrouiller le dossier " + chemin.string() + " (" +
                        TexteErreurSysteme(code) + "). Rien n'y est écrit sans ce verrou.",
                    TitreVerrouImpossible};
    }
    liste.push_back({etat.st_dev, etat.st_ino, chemin});
  }
  std::sort(liste.begin(), liste.end(), [](const AVerrouiller& a, const AVerrouiller& b) {
    return std::tie(a.peripherique, a.inode) < std::tie(b.peripherique, b.inode);
  });
  const auto limite = std::chrono::steady_clock::now() + attente;
  for (std::size_t i = 0; i < liste.size(); ++i) {
    if (i > 0 && liste[i].peripherique == liste[i - 1].peripherique &&
        liste[i].inode == liste[i - 1].inode) {
      continue;
    }
    // Rounded up: a wait cut to whole milliseconds would give up before the time promised.
    const auto reste = std::max(
        std::chrono::milliseconds(0),
        std::chrono::ceil<std::chrono::milliseconds>(limite - std::chrono::steady_clock::now()));
    auto verrou = std::make_unique<VerrouDossier>();
    if (Statut pris = verrou->prendre(liste[i].dossier, titulaire, reste); !pris) {
      rendre();
      return pris;
    }
    tenus_.push_back({liste[i].peripherique, liste[i].inode, std::move(verrou)});
  }
  return {};
}

bool VerrousDossiers::tient(const fs::path& dossier) const
{
  struct stat etat;
  const fs::path chemin = dossier.empty() ? fs::path(".") : dossier;
  if (tenus_.empty() || ::stat(chemin.c_str(), &etat) != 0) {
    return false;
  }
  return std::any_of(tenus_.begin(), tenus_.end(), [&](const Tenu& t) {
    return t.peripherique == etat.st_dev && t.inode == etat.st_ino;
  });
}

} // namespace oblitrix
