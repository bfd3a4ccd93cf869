// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

// The readers under test take paths: each fuzz process keeps one private folder, in memory when
// the system offers one, and rewrites its files at every input.
namespace oblitrix::fuzz {

// Removed with what it holds when the process ends normally (the seeds' replay runs at every
// test run).
class DossierPrive
{
public:
  DossierPrive()
  {
    std::string modele = (std::filesystem::is_directory("/dev/shm") ? std::string("/dev/shm")
                                                                    : std::string("/tmp")) +
                         "/oblitrix-fuzz-XXXXXX";
    if (mkdtemp(modele.data()) == nullptr) {
      std::abort();
    }
    chemin_ = modele;
  }
  ~DossierPrive()
  {
    std::error_code ignoree;
    std::filesystem::remove_all(chemin_, ignoree);
  }
  DossierPrive(const DossierPrive&) = delete;
  DossierPrive& operator=(const DossierPrive&) = delete;
  const std::filesystem::path& chemin() const { return chemin_; }

private:
  std::filesystem::path chemin_;
};

inline const std::filesystem::path& DossierFuzz()
{
  static const DossierPrive dossier;
  return dossier.chemin();
}

inline std::filesystem::path EcrireFichierFuzz(std::string_view nom, std::string_view octets)
{
  const std::filesystem::path chemin = DossierFuzz() / nom;
  std::ofstream flux(chemin, std::ios::binary | std::ios::trunc);
  flux.write(octets.data(), static_cast<std::streamsize>(octets.size()));
  if (!flux) {
    std::abort();
  }
  return chemin;
}

} // namespace oblitrix::fuzz
