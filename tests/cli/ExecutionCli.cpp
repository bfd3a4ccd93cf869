#include "ExecutionCli.h"

#include "support/DossierTemporaire.h"

#include <algorithm>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace oblitrix::test {

ExecutionCli executerCli(const std::vector<std::string>& arguments)
{
  DossierTemporaire dossier;
  const std::string sortie = (dossier / "sortie").string();
  const std::string erreurs = (dossier / "erreurs").string();

  std::vector<std::string> textes{OBLITRIX_CLI};
  // A fixed day in the year of the shipped tariffs, so that no run depends on the real date;
  // a test that checks the date rules gives its own.
  if (std::find(arguments.begin(), arguments.end(), "--aujourdhui") == arguments.end()) {
    textes.insert(textes.end(), {"--aujourdhui", JourDesEssais});
  }
  textes.insert(textes.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& t : textes) {
    argv.push_back(t.data());
  }
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, sortie.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, erreurs.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  ExecutionCli execution;
  pid_t pid = 0;
  if (posix_spawn(&pid, OBLITRIX_CLI, &actions, nullptr, argv.data(), environ) == 0) {
    int etat = 0;
    ::waitpid(pid, &etat, 0);
    execution.statut = WIFEXITED(etat) ? WEXITSTATUS(etat) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  execution.sortie = lireFichier(sortie);
  execution.erreurs = lireFichier(erreurs);
  return execution;
}

} // namespace oblitrix::test
