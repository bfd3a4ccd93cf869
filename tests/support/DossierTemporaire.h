// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace oblitrix::test {

// A fresh folder under the system's temporary folder, removed with its contents at the end.
class DossierTemporaire
{
public:
  DossierTemporaire();
  ~DossierTemporaire();
  DossierTemporaire(const DossierTemporaire&) = delete;
  DossierTemporaire& operator=(const DossierTemporaire&) = delete;

  const std::filesystem::path& chemin() const { return chemin_; }
  std::filesystem::path operator/(std::string_view nom) const { return chemin_ / nom; }

  // Writes raw bytes to a file of the folder and returns its path.
  std::filesystem::path ecrire(std::string_view nom, std::string_view octets) const;

  // Copies the shipped data files into the folder.
  void copierDonneesLivrees() const;

  // Copies the test tariffs (a frozen copy of a year of shipped files) into the folder.
  void copierTarifsDEssai() const;

private:
  std::filesystem::path chemin_;
};

// The whole content of a file as bytes ("" when absent).
std::string lireFichier(const std::filesystem::path& chemin);

// The folder of the shipped data files and the folder of the test fixtures.
std::filesystem::path dossierDonneesLivrees();
std::filesystem::path dossierFixtures();

// Tariff files that do not follow the yearly changes of the shipped ones: tests that are not
// about the shipped prices read these.
std::filesystem::path dossierTarifsDEssai();

} // namespace oblitrix::test
