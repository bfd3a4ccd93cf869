// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/DossierDonnees.h"

#include "base/AppelsSysteme.h"

#include <cstdlib>
#include <system_error>

namespace oblitrix {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> variable(const char* nom)
{
  const char* valeur = std::getenv(nom);
  if (valeur == nullptr || *valeur == '\0') {
    return std::nullopt;
  }
  return std::string(valeur);
}

bool contientLesDonnees(const fs::path& dossier)
{
  std::error_code ec;
  for (std::string_view nom : FichiersDonnees) {
    if (!fs::is_regular_file(dossier / nom, ec)) {
      return false;
    }
  }
  return true;
}

} // namespace

EmplacementsDonnees EmplacementsDuProgramme(std::optional<fs::path> option)
{
  EmplacementsDonnees e;
  e.option = std::move(option);
  std::error_code ec;
  const fs::path executable = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    e.dossierExecutable = executable.parent_path();
    e.modeles.push_back(e.dossierExecutable.parent_path() / "share" / "oblitrix");
  }
#ifdef OBLITRIX_DONNEES_INSTALLEES
  e.modeles.emplace_back(OBLITRIX_DONNEES_INSTALLEES);
#endif
  e.xdgDataHome = variable("XDG_DATA_HOME");
  e.home = variable("HOME");
  return e;
}

Resultat<fs::path> ResoudreDossierDonnees(const EmplacementsDonnees& e)
{
  if (e.option) {
    return *e.option;
  }
  if (!e.dossierExecutable.empty() && contientLesDonnees(e.dossierExecutable)) {
    return e.dossierExecutable;
  }

  fs::path base;
  // XDG asks for an absolute path; a relative one is ignored.
  if (e.xdgDataHome && fs::path(*e.xdgDataHome).is_absolute()) {
    base = *e.xdgDataHome;
  } else if (e.home) {
    base = fs::path(*e.home) / ".local" / "share";
  } else {
    return Erreur{"Le dossier des données est introuvable : ni XDG_DATA_HOME ni HOME ne sont "
                  "définis. Indiquez-le avec l'option --donnees.",
                  "Application incomplète"};
  }
  const fs::path dossier = base / "oblitrix";
  std::error_code ec;
  fs::create_directories(dossier, ec);
  if (ec) {
    return Erreur{"Impossible de créer le dossier " + dossier.string() + " : " +
                      TexteErreurSysteme(ec),
                  "Application incomplète"};
  }
  // Copies only what is missing: saved tariffs and fetched files stay as they are.
  for (const fs::path& modele : e.modeles) {
    if (!contientLesDonnees(modele)) {
      continue;
    }
    for (std::string_view nom : FichiersDonnees) {
      if (!fs::exists(dossier / nom, ec)) {
        fs::copy_file(modele / nom, dossier / nom, fs::copy_options::skip_existing, ec);
        if (ec) {
          return Erreur{"Impossible de copier " + (modele / nom).string() + " dans " +
                            dossier.string() + " : " + TexteErreurSysteme(ec),
                        "Application incomplète"};
        }
      }
    }
    break;
  }
  return dossier;
}

} // namespace oblitrix
