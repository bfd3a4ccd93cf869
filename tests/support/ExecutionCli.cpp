// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ExecutionCli.h"

#include "support/DossierTemporaire.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

// POSIX defines this variable, but no standard header included here declares it; the child's
// environment is built from it.
extern char** environ;

namespace oblitrix::test {

namespace {

bool litUtf8(const char* valeur)
{
  if (valeur == nullptr) {
    return false;
  }
  std::string texte(valeur);
  // The letters are upper-cased by hand in ASCII so that the answer does not depend on the current
  // C locale: "en_US.utf8" becomes "EN_US.UTF8" and matches.
  std::transform(texte.begin(), texte.end(), texte.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  });
  return texte.find("UTF") != std::string::npos;
}

// The caller's environment with the settings folder and, when needed, a UTF-8 locale.
std::vector<std::string> environnement(const std::filesystem::path& configuration)
{
  const char* lcAll = std::getenv("LC_ALL");
  // A non-empty LC_ALL decides alone, as it does for the C library; otherwise LANG decides.
  // LC_CTYPE is not consulted.
  const bool utf8 =
      (lcAll != nullptr && *lcAll != '\0') ? litUtf8(lcAll) : litUtf8(std::getenv("LANG"));
  std::vector<std::string> variables;
  for (char** v = environ; *v != nullptr; ++v) {
    const std::string variable(*v);
    // The old value is dropped so that the one appended below is the only one. LC_ALL is dropped
    // only when it is being replaced.
    if (variable.rfind("XDG_CONFIG_HOME=", 0) == 0 ||
        (!utf8 && variable.rfind("LC_ALL=", 0) == 0)) {
      continue;
    }
    variables.push_back(variable);
  }
  variables.push_back("XDG_CONFIG_HOME=" + configuration.string());
  if (!utf8) {
    variables.emplace_back("LC_ALL=C.UTF-8");
  }
  return variables;
}

// The pointers point into the strings of textes, which must not change or be destroyed before the
// spawn. The final null ends the list, as argv and envp require.
std::vector<char*> pointeurs(std::vector<std::string>& textes)
{
  std::vector<char*> liste;
  for (std::string& t : textes) {
    liste.push_back(t.data());
  }
  liste.push_back(nullptr);
  return liste;
}

} // namespace

ExecutionCli executerCli(const LancementCli& lancement)
{
  return executerCli(lancement, programmeCli());
}

ExecutionCli executerCli(const LancementCli& lancement,
                         const std::filesystem::path& cheminProgramme)
{
  DossierTemporaire dossier;
  const std::string entree = dossier.ecrire("entree", lancement.entree).string();
  const std::string sortie = (dossier / "sortie").string();
  const std::string erreurs = (dossier / "erreurs").string();
  // This folder is created even when the caller gives its own; in that case it stays unused.
  std::filesystem::create_directory(dossier / "configuration");
  std::vector<std::string> variables =
      environnement(lancement.configuration.value_or(dossier / "configuration"));

  const std::vector<std::string>& arguments = lancement.arguments;
  const std::string programme = cheminProgramme.string();
  std::vector<std::string> textes{programme};
  // A fixed day in the year of the test tariffs, so that no run depends on the real date;
  // a test that checks the date rules gives its own.
  if (lancement.jourDesEssais &&
      std::find(arguments.begin(), arguments.end(), "--aujourdhui") == arguments.end()) {
    // Only an argument exactly equal to "--aujourdhui" counts as giving the day. The added pair
    // goes before the caller's arguments.
    textes.insert(textes.end(), {"--aujourdhui", JourDesEssais});
  }
  textes.insert(textes.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv = pointeurs(textes);
  std::vector<char*> envp = pointeurs(variables);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // These actions run in the child before the program starts. Its input comes from the file
  // written above, and the two output files are created or emptied with owner-only rights.
  posix_spawn_file_actions_addopen(&actions, 0, entree.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, sortie.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, erreurs.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  ExecutionCli execution;
  pid_t pid = 0;
  // posix_spawn does not search PATH: the path is used as given, and each argument reaches the
  // program unchanged, with no shell in between.
  if (posix_spawn(&pid, programme.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
    int etat = 0;
    // A wait interrupted by a signal is retried.
    while (::waitpid(pid, &etat, 0) < 0 && errno == EINTR) {
    }
    // A run killed by a signal keeps statut at -1 and sets plantage.
    execution.statut = WIFEXITED(etat) ? WEXITSTATUS(etat) : -1;
    execution.plantage = WIFSIGNALED(etat);
  } else {
    // statut stays -1. Whatever the error file holds is appended after this message further down.
    execution.erreurs = "oblitrix-cli could not be started\n";
  }
  posix_spawn_file_actions_destroy(&actions);
  // The files are read after the child has ended, and before the folder and everything in it are
  // removed on return.
  execution.sortie = lireFichier(sortie);
  execution.erreurs += lireFichier(erreurs);
  return execution;
}

std::filesystem::path programmeCli()
{
  return OBLITRIX_CLI;
}

ExecutionCli executerCli(const std::vector<std::string>& arguments)
{
  // The run gets empty input, a fresh settings folder and the test day.
  return executerCli(LancementCli{arguments, {}, std::nullopt, true});
}

} // namespace oblitrix::test
