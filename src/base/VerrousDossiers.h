// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Resultat.h"
#include "base/VerrouDossier.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <sys/types.h>
#include <vector>

// The locks of every folder a program writes into (the data folder, the folder of a stock file
// named apart or reached through a link), taken together.
namespace oblitrix {

class VerrousDossiers
{
public:
  VerrousDossiers() = default;
  ~VerrousDossiers();
  VerrousDossiers(const VerrousDossiers&) = delete;
  VerrousDossiers& operator=(const VerrousDossiers&) = delete;

  // Takes the lock of each folder, in one order every program follows (device, then inode), so
  // that two programs never wait for each other crosswise; a folder named twice, by two paths
  // or through a link, is locked once. All or none: a refusal gives back those already taken.
  // `attente` is the wait for all of them together.
  Statut prendre(const std::vector<std::filesystem::path>& dossiers, TitulaireVerrou titulaire,
                 std::chrono::milliseconds attente);
  void rendre();

  // Whether this folder's lock is held here.
  bool tient(const std::filesystem::path& dossier) const;
  bool vide() const { return tenus_.empty(); }

private:
  struct Tenu
  {
    dev_t peripherique;
    ino_t inode;
    std::unique_ptr<VerrouDossier> verrou;
  };
  std::vector<Tenu> tenus_;
};

} // namespace oblitrix
