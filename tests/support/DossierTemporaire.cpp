// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/DossierTemporaire.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>

namespace oblitrix::test {

DossierTemporaire::DossierTemporaire()
{
  // mkdtemp replaces the six trailing X in place and creates the folder, so the template has to be
  // a writable buffer: the string's own data.
  std::string modele = (std::filesystem::temp_directory_path() / "oblitrix-test-XXXXXX").string();
  // Throwing here means no object exists whose destructor would try to clean up a folder that was
  // never made.
  if (::mkdtemp(modele.data()) == nullptr) {
    throw std::runtime_error("mkdtemp");
  }
  chemin_ = modele;
}

DossierTemporaire::~DossierTemporaire()
{
  // Every filesystem error is ignored from here to the end. A destructor must not throw, and
  // whatever cannot be removed is left as it is.
  std::error_code ignore;
  // A test may have made the folder read-only; give the rights back before removing it.
  for (auto it = std::filesystem::recursive_directory_iterator(chemin_, ignore);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignore)) {
    ::chmod(it->path().c_str(), 0700);
  }
  ::chmod(chemin_.c_str(), 0700);
  std::filesystem::remove_all(chemin_, ignore);
}

std::filesystem::path DossierTemporaire::ecrire(std::string_view nom, std::string_view octets) const
{
  const std::filesystem::path chemin = chemin_ / nom;
  // trunc replaces a file of the same name, and binary keeps the bytes exactly. The stream closes
  // when the function returns, so the file is complete by the time the caller uses its path.
  std::ofstream fichier(chemin, std::ios::binary | std::ios::trunc);
  fichier.write(octets.data(), static_cast<std::streamsize>(octets.size()));
  return chemin;
}

namespace {

void copierFichiers(const std::filesystem::path& source, const std::filesystem::path& cible)
{
  for (const auto& entree : std::filesystem::directory_iterator(source)) {
    // Only plain files whose names do not begin with a dot are copied; subfolders are not.
    if (entree.is_regular_file() && entree.path().filename().string().front() != '.') {
      // Overwriting lets a later copy replace same-named files: after copierDonneesLivrees and
      // then copierTarifsDEssai, the test tariffs win.
      std::filesystem::copy_file(entree.path(), cible / entree.path().filename(),
                                 std::filesystem::copy_options::overwrite_existing);
    }
  }
}

} // namespace

void DossierTemporaire::copierDonneesLivrees() const
{
  copierFichiers(dossierDonneesLivrees(), chemin_);
}

void DossierTemporaire::copierTarifsDEssai() const
{
  copierFichiers(dossierTarifsDEssai(), chemin_);
}

std::string lireFichier(const std::filesystem::path& chemin)
{
  std::ifstream fichier(chemin, std::ios::binary);
  std::ostringstream contenu;
  // A file that cannot be opened yields no bytes, hence the empty string.
  contenu << fichier.rdbuf();
  return contenu.str();
}

std::filesystem::path dossierDonneesLivrees()
{
  return OBLITRIX_DONNEES_SOURCE;
}

std::filesystem::path dossierFixtures()
{
  return OBLITRIX_FIXTURES;
}

std::filesystem::path dossierTarifsDEssai()
{
  return dossierFixtures() / "tarifs";
}

} // namespace oblitrix::test
