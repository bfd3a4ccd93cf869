// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/ChargeurModules.h"

#include <dlfcn.h>
#include <string>
#include <system_error>

namespace oblitrix {

namespace fs = std::filesystem;

#ifdef OBLITRIX_MODULES_CONSTRUCTION
namespace {

// True when chemin lies inside dossier (both absolute and normalised).
bool Dans(const fs::path& chemin, const fs::path& dossier)
{
  const fs::path relatif = chemin.lexically_relative(dossier);
  return !relatif.empty() && *relatif.begin() != "..";
}

} // namespace
#endif

fs::path ChargeurModules::ProgrammeCourant()
{
  std::error_code erreur;
  return fs::canonical("/proc/self/exe", erreur);
}

std::vector<fs::path> ChargeurModules::Emplacements(std::string_view fichier,
                                                    const fs::path& programme)
{
  // Without the program's own place, no place: never a path relative to the current folder.
  if (!programme.is_absolute()) {
    return {};
  }
  const fs::path dossier = programme.parent_path();
  std::vector<fs::path> emplacements{
      (dossier / OBLITRIX_MODULES_RELATIF / fichier).lexically_normal(), dossier / fichier};
#ifdef OBLITRIX_MODULES_CONSTRUCTION
  // The programs and test programs of the build tree find the modules the build made; a copy
  // installed from that build never looks into it.
  std::error_code erreur;
  const fs::path construction = fs::weakly_canonical(OBLITRIX_CONSTRUCTION, erreur);
  if (!erreur && Dans(programme.lexically_normal(), construction)) {
    emplacements.push_back(fs::path(OBLITRIX_MODULES_CONSTRUCTION) / fichier);
  }
#endif
  return emplacements;
}

Resultat<void*> ChargeurModules::ChargerSymbole(const DescriptionModule& module,
                                                const std::vector<fs::path>& emplacements)
{
  const std::string symbole(module.fabrique);
  std::string raison;
  for (const fs::path& chemin : emplacements) {
    std::error_code erreur;
    if (!fs::is_regular_file(chemin, erreur)) {
      continue;
    }
    // Kept loaded until the program ends: what the factory makes lives in it.
    void* bibliotheque = ::dlopen(chemin.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (bibliotheque == nullptr) {
      const char* texte = ::dlerror();
      raison = texte != nullptr ? texte : chemin.string();
      continue;
    }
    if (void* fabrique = ::dlsym(bibliotheque, symbole.c_str())) {
      return fabrique;
    }
    ::dlclose(bibliotheque);
    raison = chemin.string() + " n'est pas " + std::string(module.designation);
  }
  std::string message = std::string(module.designation) + " (" + std::string(module.fichier) +
                        ") est introuvable ou inutilisable";
  if (!raison.empty()) {
    message += " (" + raison + ")";
  }
  message += ". Réinstallez le programme.";
  return Erreur{std::move(message), {}};
}

} // namespace oblitrix
