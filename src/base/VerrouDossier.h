// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Resultat.h"

#include <chrono>
#include <filesystem>
#include <string>

// The data folder's lock, shared by the window and the command line: whoever writes the
// user's files holds it for the whole of its read-change-write.
namespace oblitrix {

// Who holds the lock; the window holds it for its whole life, so a command does not wait for it.
enum class TitulaireVerrou {
  Fenetre,
  LigneDeCommande,
};

inline constexpr const char* NomFichierVerrou = ".oblitrix-dossier.verrou";

class VerrouDossier
{
public:
  VerrouDossier() = default;
  ~VerrouDossier();
  VerrouDossier(const VerrouDossier&) = delete;
  VerrouDossier& operator=(const VerrouDossier&) = delete;

  // Takes the lock of `dossier`, waiting at most `attente` while another command holds it.
  // Held by the window: refused at once. A folder where no lock file can be made (read-only)
  // is used without one, since nothing can be written there either.
  Statut prendre(const std::filesystem::path& dossier, TitulaireVerrou titulaire,
                 std::chrono::milliseconds attente);
  void rendre();
  bool tenu() const { return fd_ >= 0; }

private:
  int fd_ = -1;
};

} // namespace oblitrix
