// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/JeuDeFichiers.h"

#include "support/DossierTemporaire.h"

#include <algorithm>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace oblitrix {
namespace {

namespace fs = std::filesystem;
using test::DossierTemporaire;
using test::lireFichier;

const std::vector<std::string> Noms = {"a.txt", "b.txt", "c.txt"};

std::vector<std::string> Contenu(const fs::path& dossier)
{
  std::vector<std::string> noms;
  for (const auto& entree : fs::directory_iterator(dossier)) {
    noms.push_back(entree.path().filename().string());
  }
  std::sort(noms.begin(), noms.end());
  return noms;
}

std::vector<FichierDuJeu> Jeu(const std::string& version)
{
  std::vector<FichierDuJeu> jeu;
  for (const std::string& nom : Noms) {
    jeu.push_back({nom, version + " " + nom + "\r\n"});
  }
  return jeu;
}

void Ecrire(const DossierTemporaire& dossier, const std::vector<FichierDuJeu>& jeu)
{
  for (const FichierDuJeu& f : jeu) {
    dossier.ecrire(f.nom, f.octets);
  }
}

// "ancien" or "nouveau" when every file holds that version, else what each holds.
std::string VersionDuDossier(const DossierTemporaire& dossier)
{
  std::string versions;
  for (const std::string& nom : Noms) {
    const std::string contenu = lireFichier(dossier / nom);
    versions += contenu.substr(0, contenu.find(' ')) + "/";
  }
  if (versions == "ancien/ancien/ancien/") {
    return "ancien";
  }
  if (versions == "nouveau/nouveau/nouveau/") {
    return "nouveau";
  }
  return versions;
}

std::string Journal(const std::vector<std::string>& noms)
{
  std::string texte = "oblitrix jeu 1\n";
  for (const std::string& nom : noms) {
    texte += nom + "\n";
  }
  return texte + "fin";
}

TEST(EcrireJeuAtomiquement, RemplaceChaqueFichierSansRienLaisserAutour)
{
  DossierTemporaire dossier;
  Ecrire(dossier, Jeu("ancien"));
  ::chmod((dossier / "b.txt").c_str(), 0640);

  ASSERT_TRUE(EcrireJeuAtomiquement(dossier.chemin(), Jeu("nouveau")));

  EXPECT_EQ(VersionDuDossier(dossier), "nouveau");
  EXPECT_EQ(lireFichier(dossier / "c.txt"), "nouveau c.txt\r\n");
  EXPECT_EQ(Contenu(dossier.chemin()), Noms);
  struct stat etat;
  ASSERT_EQ(::stat((dossier / "b.txt").c_str(), &etat), 0);
  EXPECT_EQ(etat.st_mode & 0777, 0640u);
}

TEST(EcrireJeuAtomiquement, CreeLesFichiersAbsents)
{
  DossierTemporaire dossier;
  ASSERT_TRUE(EcrireJeuAtomiquement(dossier.chemin(), Jeu("nouveau")));
  EXPECT_EQ(VersionDuDossier(dossier), "nouveau");
  EXPECT_EQ(Contenu(dossier.chemin()), Noms);
}

TEST(EcrireJeuAtomiquement, RefuseUnNomQuiSortDuDossierSansRienEcrire)
{
  for (const std::string nom :
       {"../a.txt", "sous/a.txt", "..", "", "oblitrix-jeu.journal", "a.txt.jeu-nouveau"}) {
    SCOPED_TRACE(nom);
    DossierTemporaire dossier;
    Ecrire(dossier, Jeu("ancien"));
    std::vector<FichierDuJeu> jeu = Jeu("nouveau");
    jeu.push_back({nom, "x"});
    const Statut statut = EcrireJeuAtomiquement(dossier.chemin(), jeu);
    ASSERT_FALSE(statut);
    EXPECT_FALSE(statut.erreur().message.empty());
    EXPECT_EQ(VersionDuDossier(dossier), "ancien");
    EXPECT_EQ(Contenu(dossier.chemin()), Noms);
  }
}

TEST(EcrireJeuAtomiquement, UnDossierALaPlaceDUnFichierRefuseAvantToutChangement)
{
  DossierTemporaire dossier;
  Ecrire(dossier, Jeu("ancien"));
  std::vector<FichierDuJeu> jeu = Jeu("nouveau");
  fs::create_directories(dossier / "d.txt" / "contenu");
  jeu.push_back({"d.txt", "x"});

  const Statut statut = EcrireJeuAtomiquement(dossier.chemin(), jeu);

  ASSERT_FALSE(statut);
  EXPECT_NE(statut.erreur().message.find("d.txt"), std::string::npos);
  EXPECT_EQ(VersionDuDossier(dossier), "ancien");
  EXPECT_TRUE(fs::is_directory(dossier / "d.txt" / "contenu"));
}

// A full disk at every size: the write fails with a message and the old set stands, with
// nothing left beside it.
TEST(EcrireJeuAtomiquement, DisquePleinGardeLAncienJeu)
{
  for (const rlim_t limite : {rlim_t{0}, rlim_t{5}, rlim_t{14}}) {
    SCOPED_TRACE(limite);
    DossierTemporaire dossier;
    Ecrire(dossier, Jeu("ancien"));
    const pid_t enfant = ::fork();
    if (enfant == 0) {
      ::signal(SIGXFSZ, SIG_IGN);
      const rlimit r{limite, limite};
      ::setrlimit(RLIMIT_FSIZE, &r);
      const Statut statut = EcrireJeuAtomiquement(dossier.chemin(), Jeu("nouveau"));
      ::_exit(statut ? 1 : (statut.erreur().message.empty() ? 2 : 0));
    }
    int etat = 0;
    ::waitpid(enfant, &etat, 0);
    ASSERT_TRUE(WIFEXITED(etat));
    EXPECT_EQ(WEXITSTATUS(etat), 0);
    EXPECT_EQ(VersionDuDossier(dossier), "ancien");
    EXPECT_EQ(Contenu(dossier.chemin()), Noms);
  }
}

// The folder as a crash may leave it at each step of a set write, and what a start makes of it.
struct EtatInterrompu
{
  const char* nom;
  std::function<void(const DossierTemporaire&)> preparer;
  const char* attendu;
};

const EtatInterrompu EtatsInterrompus[] = {
    {"TemporairesEnPartieEcrits",
     [](const DossierTemporaire& d) {
       d.ecrire("a.txt.jeu-nouveau", "nouveau a.txt\r\n");
       d.ecrire("b.txt.jeu-nouveau", "nouv");
     },
     "ancien"},
    {"TousLesTemporairesSansJournal",
     [](const DossierTemporaire& d) {
       for (const FichierDuJeu& f : Jeu("nouveau")) {
         d.ecrire(f.nom + ".jeu-nouveau", f.octets);
       }
     },
     "ancien"},
    {"JournalPasEncoreRenomme",
     [](const DossierTemporaire& d) {
       for (const FichierDuJeu& f : Jeu("nouveau")) {
         d.ecrire(f.nom + ".jeu-nouveau", f.octets);
       }
       d.ecrire("oblitrix-jeu.journal.jeu-nouveau", Journal(Noms));
     },
     "ancien"},
    {"JournalEcritAucunRenommage",
     [](const DossierTemporaire& d) {
       for (const FichierDuJeu& f : Jeu("nouveau")) {
         d.ecrire(f.nom + ".jeu-nouveau", f.octets);
       }
       d.ecrire("oblitrix-jeu.journal", Journal(Noms));
     },
     "nouveau"},
    {"JournalEcritUnSeulRenomme",
     [](const DossierTemporaire& d) {
       d.ecrire("a.txt", "nouveau a.txt\r\n");
       d.ecrire("b.txt.jeu-nouveau", "nouveau b.txt\r\n");
       d.ecrire("c.txt.jeu-nouveau", "nouveau c.txt\r\n");
       d.ecrire("oblitrix-jeu.journal", Journal(Noms));
     },
     "nouveau"},
    {"JournalEcritToutRenomme",
     [](const DossierTemporaire& d) {
       Ecrire(d, Jeu("nouveau"));
       d.ecrire("oblitrix-jeu.journal", Journal(Noms));
     },
     "nouveau"},
    {"JournalAbimeTemporairesPresents",
     [](const DossierTemporaire& d) {
       d.ecrire("a.txt", "nouveau a.txt\r\n");
       d.ecrire("b.txt.jeu-nouveau", "nouveau b.txt\r\n");
       d.ecrire("c.txt.jeu-nouveau", "nouveau c.txt\r\n");
       d.ecrire("oblitrix-jeu.journal", "oblitrix jeu 1\na.t");
     },
     "nouveau"},
    {"JournalQuiNommeUnFichierHorsDuDossier",
     [](const DossierTemporaire& d) { d.ecrire("oblitrix-jeu.journal", Journal({"../a.txt"})); },
     "ancien"},
};

TEST(ReprendreJeuInterrompu, TermineOuDefaitSelonLeJournal)
{
  for (const EtatInterrompu& etat : EtatsInterrompus) {
    SCOPED_TRACE(etat.nom);
    DossierTemporaire dossier;
    Ecrire(dossier, Jeu("ancien"));
    etat.preparer(dossier);

    ASSERT_TRUE(ReprendreJeuInterrompu(dossier.chemin()));

    EXPECT_EQ(VersionDuDossier(dossier), etat.attendu);
    EXPECT_EQ(Contenu(dossier.chemin()), Noms);
    // A second start finds nothing left to do.
    ASSERT_TRUE(ReprendreJeuInterrompu(dossier.chemin()));
    EXPECT_EQ(VersionDuDossier(dossier), etat.attendu);
  }
}

TEST(ReprendreJeuInterrompu, RetireNosTemporairesOrphelinsEtRienDAutre)
{
  DossierTemporaire dossier;
  dossier.ecrire("timbres.txt", "1.00\r\n");
  dossier.ecrire("timbres.txt.oblitrix-Ab12Cd", "1.0");
  dossier.ecrire("lrapide.txt.oblitrix-x9Y8z7", "");
  dossier.ecrire("Destinations.txt.oblitrix-QWERTY", "Guad");
  // The user's own files, even when they look alike.
  dossier.ecrire("notes.txt.backup", "à garder");
  dossier.ecrire("timbres.txt.backup", "à garder");
  dossier.ecrire("timbres.txt.sauvegarde", "à garder");
  dossier.ecrire("timbres.txt.old", "à garder");
  dossier.ecrire("timbres.txt.ab-12c", "à garder");
  fs::create_directory(dossier / "leco.txt.oblitrix-Zz00Zz");
  // An update's preparation folder, killed with a file fetched; a user's folder alike kept.
  fs::create_directory(dossier / ".oblitrix-maj-a1B2c3");
  dossier.ecrire(".oblitrix-maj-a1B2c3/lrapide.txt", "Tarifs");
  fs::create_directory(dossier / ".oblitrix-maj-archives");
  EXPECT_TRUE(JeuAReprendre(dossier.chemin()));

  ASSERT_TRUE(ReprendreJeuInterrompu(dossier.chemin()));

  EXPECT_EQ(Contenu(dossier.chemin()),
            (std::vector<std::string>{".oblitrix-maj-archives", "leco.txt.oblitrix-Zz00Zz",
                                      "notes.txt.backup", "timbres.txt", "timbres.txt.ab-12c",
                                      "timbres.txt.backup", "timbres.txt.old",
                                      "timbres.txt.sauvegarde"}));
  EXPECT_FALSE(JeuAReprendre(dossier.chemin()));
}

// Tariff files shared through links stay links: each set replaces the files they name, and a
// set interrupted anywhere is finished there, without a temporary left beside them.
TEST(EcrireJeuAtomiquement, LesLiensRestentDesLiensEtLeursFichiersSontRemplaces)
{
  DossierTemporaire racine;
  fs::create_directory(racine / "donnees");
  fs::create_directory(racine / "partage");
  const fs::path dossier = racine / "donnees";
  for (const FichierDuJeu& f : Jeu("ancien")) {
    racine.ecrire("partage/" + f.nom, f.octets);
  }
  fs::create_symlink("../partage/a.txt", dossier / "a.txt");
  fs::create_symlink(racine / "partage/b.txt", dossier / "b.txt");
  racine.ecrire("donnees/c.txt", "ancien c.txt\r\n");

  ASSERT_TRUE(EcrireJeuAtomiquement(dossier, Jeu("nouveau")));

  EXPECT_TRUE(fs::is_symlink(dossier / "a.txt"));
  EXPECT_TRUE(fs::is_symlink(dossier / "b.txt"));
  EXPECT_EQ(lireFichier(racine / "partage/a.txt"), "nouveau a.txt\r\n");
  EXPECT_EQ(lireFichier(racine / "partage/b.txt"), "nouveau b.txt\r\n");
  EXPECT_EQ(lireFichier(dossier / "c.txt"), "nouveau c.txt\r\n");
  EXPECT_EQ(Contenu(racine / "partage"), (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
  EXPECT_EQ(Contenu(dossier), Noms);

  // Killed before the set was decided: the next start leaves the files as they were and removes
  // the temporaries beside them; killed once it was, before any rename: it finishes the set
  // through the links.
  for (const bool decide : {false, true}) {
    SCOPED_TRACE(decide);
    racine.ecrire("partage/a.txt.jeu-nouveau", "encore a.txt\r\n");
    racine.ecrire("donnees/c.txt.jeu-nouveau", "encore c.txt\r\n");
    if (decide) {
      racine.ecrire("donnees/oblitrix-jeu.journal",
                    "oblitrix jeu 1\na.txt\t" + fs::absolute(racine / "partage/a.txt").string() +
                        "\nc.txt\nfin");
    }
    EXPECT_TRUE(JeuAReprendre(dossier));
    ASSERT_TRUE(ReprendreJeuInterrompu(dossier));
    EXPECT_EQ(lireFichier(racine / "partage/a.txt"),
              decide ? "encore a.txt\r\n" : "nouveau a.txt\r\n");
    EXPECT_EQ(lireFichier(dossier / "c.txt"), decide ? "encore c.txt\r\n" : "nouveau c.txt\r\n");
    EXPECT_TRUE(fs::is_symlink(dossier / "a.txt"));
    EXPECT_EQ(Contenu(racine / "partage"), (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
    EXPECT_EQ(Contenu(dossier), Noms);
  }
}

// A journal never moves a file its link no longer names.
TEST(ReprendreJeuInterrompu, UnJournalNeRenommeQueLeFichierQueNommeLeLien)
{
  DossierTemporaire racine;
  fs::create_directory(racine / "donnees");
  racine.ecrire("autre.txt", "à garder\r\n");
  racine.ecrire("autre.txt.jeu-nouveau", "remplaçant\r\n");
  racine.ecrire("donnees/a.txt", "ancien a.txt\r\n");
  racine.ecrire("donnees/oblitrix-jeu.journal",
                "oblitrix jeu 1\na.txt\t" + fs::absolute(racine / "autre.txt").string() + "\nfin");

  ASSERT_TRUE(ReprendreJeuInterrompu(racine / "donnees"));

  EXPECT_EQ(lireFichier(racine / "autre.txt"), "à garder\r\n");
  EXPECT_EQ(lireFichier(racine / "donnees/a.txt"), "ancien a.txt\r\n");
  EXPECT_FALSE(fs::exists(racine / "donnees/oblitrix-jeu.journal"));
}

// What a reader compares around its reading: a set renamed meanwhile, or being renamed, is
// seen; a file only read is not.
TEST(GenerationDuJeu, ChangeAvecChaqueJeuEtPendantLesRenommages)
{
  DossierTemporaire dossier;
  Ecrire(dossier, Jeu("ancien"));
  const std::vector<std::string_view> noms(Noms.begin(), Noms.end());
  const GenerationJeu avant = GenerationDuJeu(dossier.chemin(), noms);
  EXPECT_FALSE(avant.enCours);
  (void)lireFichier(dossier / "a.txt");
  EXPECT_EQ(GenerationDuJeu(dossier.chemin(), noms), avant);

  // The same bytes written again are another generation: a reader cannot tell them apart.
  ASSERT_TRUE(EcrireJeuAtomiquement(dossier.chemin(), Jeu("ancien")));
  EXPECT_NE(GenerationDuJeu(dossier.chemin(), noms), avant);

  dossier.ecrire("oblitrix-jeu.journal", Journal(Noms));
  EXPECT_TRUE(GenerationDuJeu(dossier.chemin(), noms).enCours);
}

TEST(ReprendreJeuInterrompu, DossierAbsentNEstPasUneErreur)
{
  DossierTemporaire dossier;
  EXPECT_TRUE(ReprendreJeuInterrompu(dossier / "absent"));
}

} // namespace
} // namespace oblitrix
