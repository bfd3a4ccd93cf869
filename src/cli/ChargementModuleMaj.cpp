// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ChargementModuleMaj.h"

#include <dlfcn.h>
#include <ostream>
#include <string>
#include <system_error>

namespace oblitrix::cli {

std::vector<std::filesystem::path> EmplacementsModuleMaj(const std::filesystem::path& programme)
{
  // Without the program's own place, no place: never a path relative to the current folder.
  if (!programme.is_absolute()) {
    return {};
  }
  const std::filesystem::path dossier = programme.parent_path();
  return {(dossier / OBLITRIX_MODULE_MAJ_RELATIF / NomModuleMaj).lexically_normal(),
          dossier / NomModuleMaj};
}

std::unique_ptr<PlateformeMaj> ChargerPlateformeMaj(const std::vector<std::filesystem::path>& ou,
                                                    std::ostream& erreurs)
{
  std::string raison;
  for (const std::filesystem::path& chemin : ou) {
    std::error_code erreur;
    if (!std::filesystem::is_regular_file(chemin, erreur)) {
      continue;
    }
    // Kept loaded until the program ends: the platform's code lives in it.
    void* module = ::dlopen(chemin.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      const char* texte = ::dlerror();
      raison = texte != nullptr ? texte : chemin.string();
      continue;
    }
    auto fabrique =
        reinterpret_cast<FabriquePlateformeMaj>(::dlsym(module, SymboleFabriquePlateformeMaj));
    if (fabrique == nullptr) {
      raison = chemin.string() + " n'est pas le module de mise à jour d'Oblitrix";
      continue;
    }
    return std::unique_ptr<PlateformeMaj>(fabrique());
  }
  erreurs << "La mise à jour est impossible : le module réseau d'Oblitrix (" << NomModuleMaj
          << ") est introuvable ou inutilisable";
  if (!raison.empty()) {
    erreurs << " (" << raison << ")";
  }
  erreurs << ". Réinstallez le programme.\n";
  return nullptr;
}

std::filesystem::path ProgrammeCourant()
{
  std::error_code erreur;
  return std::filesystem::canonical("/proc/self/exe", erreur);
}

} // namespace oblitrix::cli
