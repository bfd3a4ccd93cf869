// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Resultat.h"

#include <chrono>
#include <filesystem>
#include <string>

// The lock of a folder, shared by the window and the command line: whoever writes a file holds
// the lock of the folder that holds it for the whole of its read-change-write.
namespace oblitrix {

// Who holds the lock; the window holds it for its whole life, so a command does not wait for it.
enum class TitulaireVerrou {
  Fenetre,
  LigneDeCommande,
};

inline constexpr const char* NomFichierVerrou = ".oblitrix-dossier.verrou";

// The titles of the two refusals: the folder is held by another program, or cannot be locked
// at all (its lock file cannot be opened, the file system has no locks).
inline constexpr const char* TitreDossierOccupe = "Dossier des données occupé";
inline constexpr const char* TitreVerrouImpossible = "Dossier impossible à verrouiller";

class VerrouDossier
{
public:
  VerrouDossier() = default;
  ~VerrouDossier();
  VerrouDossier(const VerrouDossier&) = delete;
  VerrouDossier& operator=(const VerrouDossier&) = delete;

  // Takes the lock of `dossier`, waiting at most `attente` while another command holds it.
  // Held by the window: refused at once. No lock, no write: a lock file that cannot be opened
  // (another user's, a read-only folder), or a file system without locks, is refused with the
  // file and the cause, titled TitreVerrouImpossible. A lock file another user made and this
  // one may only read is still locked.
  Statut prendre(const std::filesystem::path& dossier, TitulaireVerrou titulaire,
                 std::chrono::milliseconds attente);
  void rendre();
  bool tenu() const { return fd_ >= 0; }

private:
  int fd_ = -1;
};

} // namespace oblitrix
