// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/LigneDeCommande.h"

#include "Version.h"
#include "support/DossierTemporaire.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace oblitrix {
namespace {

using Action = LigneDeCommande::Action;

struct Cas
{
  std::vector<std::string> arguments;
  Action action;
  std::optional<std::string> donnees;
  std::string message; // a part of the refusal
};

TEST(LigneDeCommande, ChaqueLigneDonneSonAction)
{
  const std::vector<Cas> cas{
      {{}, Action::Demarrer, std::nullopt, ""},
      {{"/U"}, Action::Relance, std::nullopt, ""},
      {{"--donnees", "/tmp/mes données"}, Action::Demarrer, "/tmp/mes données", ""},
      {{"--donnees=/tmp/d"}, Action::Demarrer, "/tmp/d", ""},
      {{"--help"}, Action::Aide, std::nullopt, ""},
      {{"-h"}, Action::Aide, std::nullopt, ""},
      {{"--donnees", "/d", "--version"}, Action::Version, "/d", ""},
      {{"--version", "--help"}, Action::Aide, std::nullopt, ""},
      // Qt's own options, as the desktop or a user may give them, with their value.
      {{"-platform", "offscreen", "--donnees", "/d"}, Action::Demarrer, "/d", ""},
      {{"--platform=offscreen"}, Action::Demarrer, std::nullopt, ""},
      {{"-session", "1234abcd", "-reverse"}, Action::Demarrer, std::nullopt, ""},
      {{"-style", "Fusion"}, Action::Demarrer, std::nullopt, ""},
      // Refusals.
      {{"--donnees"}, Action::Refus, std::nullopt, "Valeur manquante pour l'option --donnees"},
      {{"--inconnue"}, Action::Refus, std::nullopt, "Option inconnue : --inconnue"},
      {{"-x", "--help"}, Action::Refus, std::nullopt, "Option inconnue : -x"},
      {{"--versions"}, Action::Refus, std::nullopt, "Option inconnue : --versions"},
      {{"fichier.txt"}, Action::Refus, std::nullopt, "Argument inattendu : fichier.txt"},
      {{"/U", "--donnees", "/d"}, Action::Refus, std::nullopt, "Argument inattendu : /U"},
  };
  for (const Cas& c : cas) {
    std::string ligne;
    for (const std::string& a : c.arguments) {
      ligne += " " + a;
    }
    SCOPED_TRACE("oblitrix" + ligne);
    const LigneDeCommande lue = LigneDeCommande::Analyser(c.arguments);
    EXPECT_EQ(lue.action, c.action);
    if (c.action == Action::Refus) {
      EXPECT_NE(lue.message.find(c.message), std::string::npos) << lue.message;
      EXPECT_NE(lue.message.find("oblitrix --help"), std::string::npos) << lue.message;
    } else {
      EXPECT_EQ(lue.donnees, c.donnees);
    }
  }
}

TEST(LigneDeCommande, QuitterApresAffichageReste)
{
  EXPECT_TRUE(LigneDeCommande::Analyser({"--quitter-apres-affichage"}).quitterApresAffichage);
  EXPECT_FALSE(LigneDeCommande::Analyser({}).quitterApresAffichage);
}

struct Execution
{
  int statut = -1;
  std::string sortie;
  std::string erreurs;
};

// The installed window program run from a terminal with no display at all.
Execution executerSansAffichage(const std::vector<std::string>& arguments)
{
  test::DossierTemporaire dossier;
  const std::string sortie = (dossier / "sortie").string();
  const std::string erreurs = (dossier / "erreurs").string();
  std::vector<std::string> textes{OBLITRIX_FENETRE};
  textes.insert(textes.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& t : textes) {
    argv.push_back(t.data());
  }
  argv.push_back(nullptr);
  std::vector<std::string> variables{"PATH=/usr/bin:/bin", "LC_ALL=C.UTF-8",
                                     "HOME=" + dossier.chemin().string(),
                                     "XDG_RUNTIME_DIR=" + dossier.chemin().string()};
  std::vector<char*> envp;
  for (std::string& v : variables) {
    envp.push_back(v.data());
  }
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, sortie.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, erreurs.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  Execution execution;
  pid_t pid = 0;
  if (posix_spawn(&pid, OBLITRIX_FENETRE, &actions, nullptr, argv.data(), envp.data()) == 0) {
    int etat = 0;
    ::waitpid(pid, &etat, 0);
    execution.statut = WIFEXITED(etat) ? WEXITSTATUS(etat) : 128 + WTERMSIG(etat);
  }
  posix_spawn_file_actions_destroy(&actions);
  execution.sortie = test::lireFichier(sortie);
  execution.erreurs = test::lireFichier(erreurs);
  return execution;
}

TEST(LigneDeCommande, AideEtVersionSansAffichage)
{
  const Execution aide = executerSansAffichage({"--help"});
  EXPECT_EQ(aide.statut, 0) << aide.erreurs;
  EXPECT_EQ(aide.sortie.rfind("Utilisation : oblitrix", 0), 0U) << aide.sortie;
  EXPECT_NE(aide.sortie.find("--donnees DOSSIER"), std::string::npos);

  const Execution version = executerSansAffichage({"--version"});
  EXPECT_EQ(version.statut, 0) << version.erreurs;
  EXPECT_EQ(version.sortie, "oblitrix " + VersionAppli() + "\n");
}

TEST(LigneDeCommande, OptionInconnueRefuseeSansOuvrirDeFenetre)
{
  const Execution refus = executerSansAffichage({"--donnees", "/nulle/part", "--tarif"});
  EXPECT_EQ(refus.statut, 2);
  EXPECT_EQ(refus.sortie, "");
  EXPECT_EQ(refus.erreurs, "Option inconnue : --tarif\nAide : oblitrix --help\n");
}

} // namespace
} // namespace oblitrix
