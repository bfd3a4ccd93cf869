// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/ModeRelance.h"

#include <system_error>

#include "update/MiseAJour.h"

namespace oblitrix {

namespace fs = std::filesystem;

fs::path ProgrammeARemplacer(const fs::path& executableCourant)
{
  const std::string nom = executableCourant.filename().string();
  if (nom.size() > 1 && nom.back() == '2')
    return executableCourant.parent_path() / nom.substr(0, nom.size() - 1);
  return executableCourant;
}

bool RemplacerProgramme(const fs::path& nouveau, const fs::path& programme)
{
  std::error_code erreur;
  if (!fs::is_regular_file(nouveau, erreur) || fs::file_size(nouveau, erreur) == 0 || erreur)
    return false;

  fs::perms droits = fs::status(programme, erreur).permissions();
  if (erreur || droits == fs::perms::unknown) {
    erreur.clear();
    droits = fs::status(nouveau, erreur).permissions() | fs::perms::owner_exec;
    if (erreur)
      return false;
  }

  fs::path provisoire = programme;
  provisoire += ".relance~";
  fs::remove(provisoire, erreur);
  erreur.clear();
  if (!fs::copy_file(nouveau, provisoire, fs::copy_options::overwrite_existing, erreur) || erreur) {
    fs::remove(provisoire, erreur);
    return false;
  }
  fs::permissions(provisoire, droits, fs::perm_options::replace, erreur);
  if (!erreur)
    fs::rename(provisoire, programme, erreur);
  if (erreur) {
    std::error_code ignoree;
    fs::remove(provisoire, ignoree);
    return false;
  }
  return true;
}

IssueRelance ExecuterRelance(const fs::path& executableCourant, InstanceEnCours& instance,
                             Processus& processus)
{
  IssueRelance issue;
  const auto regards = AttenteMaxRelance / IntervalleRelance;
  for (long long i = 0; i <= regards; ++i) {
    if (!instance.Occupee()) {
      issue.instanceTerminee = true;
      break;
    }
    if (i < regards)
      instance.Patienter(IntervalleRelance);
  }

  const fs::path programme = ProgrammeARemplacer(executableCourant);
  issue.copie = RemplacerProgramme(CheminNouveauProgramme(programme), programme);
  issue.demarre = processus.Demarrer(programme, {});
  return issue;
}

} // namespace oblitrix
