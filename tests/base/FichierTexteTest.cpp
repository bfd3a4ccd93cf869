// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/FichierTexte.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/DossierTemporaire.h"

namespace oblitrix {
namespace {

using test::DossierTemporaire;
using test::lireFichier;

TEST(Cp1252, AllerRetourDesAccentsEuroEtLigature)
{
  const std::string texte = "é € œ Œ à ç";
  const std::string octets = Utf8VersCp1252(texte);
  EXPECT_EQ(octets, "\xE9 \x80 \x9C \x8C \xE0 \xE7");
  EXPECT_EQ(Cp1252VersUtf8(octets), texte);
}

TEST(Cp1252, OctetsIndefinisLusCommeCaracteresDeControle)
{
  const std::string octets = "a\x81"
                             "b\x8D\x8F\x90\x9D";
  const std::string texte = Cp1252VersUtf8(octets);
  EXPECT_EQ(texte, "a\xC2\x81"
                   "b\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D");
  EXPECT_EQ(Utf8VersCp1252(texte), octets);
}

TEST(Cp1252, CaractereHorsPageEcritPointDInterrogation)
{
  EXPECT_EQ(Utf8VersCp1252("a→b日"), "a?b?");
  EXPECT_EQ(Utf8VersCp1252("\xFF\xFE"), "??");
}

TEST(LireLignes, AccepteToutesLesFinsDeLigne)
{
  DossierTemporaire dossier;
  const auto chemin = dossier.ecrire("f.txt", "un\r\ndeux\ntrois\r\n\r\nquatre");
  const auto lignes = LireLignes(chemin);
  ASSERT_TRUE(lignes.ok());
  EXPECT_EQ(*lignes, (std::vector<std::string>{"un", "deux", "trois", "", "quatre"}));
}

TEST(LireLignes, FichierAbsentEstUneErreur)
{
  DossierTemporaire dossier;
  const auto lignes = LireLignes(dossier / "absent.txt");
  ASSERT_FALSE(lignes.ok());
  EXPECT_NE(lignes.erreur().message.find("absent.txt"), std::string::npos);
}

TEST(EcrireLignesAtomiquement, EcritEnCp1252AvecCrLf)
{
  DossierTemporaire dossier;
  ASSERT_TRUE(EcrireLignesAtomiquement(dossier / "f.txt", {"é", "", "€"}).ok());
  EXPECT_EQ(lireFichier(dossier / "f.txt"), "\xE9\r\n\r\n\x80\r\n");
}

TEST(EcrireLignesAtomiquement, EchecDansUnDossierEnLectureSeuleGardeLAncienFichier)
{
  if (::geteuid() == 0) {
    GTEST_SKIP() << "root ignore les droits d'écriture";
  }
  DossierTemporaire dossier;
  const auto chemin = dossier.ecrire("f.txt", "ancien\r\n");
  ASSERT_EQ(::chmod(dossier.chemin().c_str(), 0500), 0);
  const Statut statut = EcrireLignesAtomiquement(chemin, {"nouveau"});
  ::chmod(dossier.chemin().c_str(), 0700);
  EXPECT_FALSE(statut.ok());
  EXPECT_FALSE(statut.erreur().message.empty());
  EXPECT_EQ(lireFichier(chemin), "ancien\r\n");
}

TEST(EcrireLignesAtomiquement, EchecSurUnFichierRemplacePardUnDossier)
{
  // Works as root too: a folder cannot be replaced by a file.
  DossierTemporaire dossier;
  std::filesystem::create_directory(dossier / "f.txt");
  EXPECT_FALSE(EcrireLignesAtomiquement(dossier / "f.txt", {"x"}).ok());
  EXPECT_TRUE(std::filesystem::is_directory(dossier / "f.txt"));
  for (const auto& e : std::filesystem::directory_iterator(dossier.chemin())) {
    EXPECT_EQ(e.path().filename(), "f.txt") << "fichier temporaire laissé";
  }
}

TEST(EcrireLignesAtomiquement, EchecDansUnSystemeDeFichiersEnLectureSeule)
{
  // /proc refuses new files even to root.
  const Statut statut = EcrireLignesAtomiquement("/proc/oblitrix-essai.txt", {"x"});
  EXPECT_FALSE(statut.ok());
}

TEST(EcrireLignesAtomiquement, DisquePleinGardeLAncienFichier)
{
  DossierTemporaire dossier;
  const auto chemin = dossier.ecrire("f.txt", "ancien\r\n");
  // A file-size limit makes the write fail as a full disk would.
  const auto ancienSignal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit ancienne{};
  ::getrlimit(RLIMIT_FSIZE, &ancienne);
  rlimit limite = ancienne;
  limite.rlim_cur = 16;
  ::setrlimit(RLIMIT_FSIZE, &limite);
  const Statut statut = EcrireLignesAtomiquement(chemin, {std::string(100, 'x')});
  ::setrlimit(RLIMIT_FSIZE, &ancienne);
  std::signal(SIGXFSZ, ancienSignal);
  ASSERT_FALSE(statut.ok());
  // Said in French, whatever the C library's locale.
  EXPECT_NE(statut.erreur().message.find("fichier trop volumineux"), std::string::npos)
      << statut.erreur().message;
  EXPECT_EQ(lireFichier(chemin), "ancien\r\n");
  for (const auto& e : std::filesystem::directory_iterator(dossier.chemin())) {
    EXPECT_EQ(e.path().filename(), "f.txt") << "fichier temporaire laissé";
  }
}

TEST(EcrireLignesAtomiquement, GardeLesDroitsDuFichierRemplace)
{
  DossierTemporaire dossier;
  const auto chemin = dossier.ecrire("f.txt", "x");
  ASSERT_EQ(::chmod(chemin.c_str(), 0640), 0);
  ASSERT_TRUE(EcrireLignesAtomiquement(chemin, {"y"}).ok());
  struct stat etat;
  ASSERT_EQ(::stat(chemin.c_str(), &etat), 0);
  EXPECT_EQ(etat.st_mode & 0777, 0640u);
}

} // namespace
} // namespace oblitrix

namespace oblitrix {
namespace {

// What is not a data file is refused at once, without reading it into memory.
TEST(LireLignes, RefuseCeQuiNEstPasUnFichierDeDonneesSansAttendre)
{
  test::DossierTemporaire dossier;
  ASSERT_EQ(::mkfifo((dossier / "fifo").c_str(), 0600), 0);
  std::filesystem::create_directory(dossier / "dossier");
  dossier.ecrire("grand.txt", "20\t1,00\r\n");
  std::filesystem::resize_file(dossier / "grand.txt", TailleMaximumDonnees + 1);
  dossier.ecrire("limite.txt", "");
  std::filesystem::resize_file(dossier / "limite.txt", TailleMaximumDonnees);
  const struct
  {
    std::filesystem::path chemin;
    const char* message; // nullptr: read
  } cas[] = {
      {"/dev/zero", "n'est pas un fichier ordinaire"},
      {"/dev/urandom", "n'est pas un fichier ordinaire"},
      {dossier / "fifo", "n'est pas un fichier ordinaire"},
      {dossier / "dossier", "n'est pas un fichier ordinaire"},
      {dossier / "grand.txt", "trop volumineux"},
      {dossier / "limite.txt", nullptr},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.chemin.string());
    const auto lu = LireLignes(c.chemin);
    if (c.message == nullptr) {
      EXPECT_TRUE(lu.ok());
      continue;
    }
    ASSERT_FALSE(lu.ok());
    EXPECT_EQ(lu.erreur().titre, TitreFichierRefuse);
    EXPECT_NE(lu.erreur().message.find(c.message), std::string::npos) << lu.erreur().message;
    EXPECT_NE(lu.erreur().message.find(c.chemin.string()), std::string::npos);
  }
}

TEST(LireLignes, MarqueUtf8SauteeEtTexteLuEnUtf8)
{
  test::DossierTemporaire dossier;
  const struct
  {
    const char* nom;
    std::string octets;
    std::vector<std::string> lignes;
  } cas[] = {
      {"Utf8",
       "\xEF\xBB\xBF"
       "1.00\r\n20g prioritaire é\r\n",
       {"1.00", "20g prioritaire é"}},
      {"Lf",
       "\xEF\xBB\xBF"
       "0,53\n\n10\n",
       {"0,53", "", "10"}},
      // Not valid UTF-8 after the mark: read as the program's own code page.
      {"Cp1252",
       "\xEF\xBB\xBF"
       "\xE9t\xE9\r\n",
       {"été"}},
      {"MarqueSeule", "\xEF\xBB\xBF", {}},
      // What a save could not write back is not read either: a further mark inside a line is
      // dropped, a character Windows-1252 lacks reads as "?".
      {"MarqueDansUneLigne",
       "\xEF\xBB\xBF"
       "5fe641dcb\xEF\xBB\xBF"
       "24Aff\r\n\xEF\xBB\xBF\r\n",
       {"5fe641dcb24Aff", ""}},
      // Without the file's own mark, the bytes of one inside a line are dropped too: saved back
      // at the head of the file, they would read as its mark.
      {"MarqueDansUnFichierCp1252",
       "Titre\r\n\xEF\xBB\xBF"
       "ds (g)\tFrance m\xE9tr65\r\n",
       {"Titre", "ds (g)\tFrance métr65"}},
      {"MarqueDansUnTexteCp1252ApresLaMarque",
       "\xEF\xBB\xBF\xE9t\xE9\r\n\xEF\xBB\xBF"
       "x\r\n",
       {"été", "x"}},
      // In a UTF-8 file, the characters "ï»¿" are those bytes once saved in Windows-1252.
      {"MarqueEcriteEnCaracteresUtf8",
       "\xEF\xBB\xBF\xC3\xAF\xC2\xBB\xC2\xBF"
       "Tarifs\r\n",
       {"Tarifs"}},
      {"MarquesImbriquees",
       "\xEF\xBB\xBF\xC3\xAF\xC3\xAF\xC2\xBB\xC2\xBF\xC2\xBB\xC2\xBF"
       "x\r\n",
       {"x"}},
      {"HorsDeLaPageDeCode",
       "\xEF\xBB\xBF"
       "Tarifs \xE2\x86\x92 2026 \xE2\x82\xAC\r\n",
       {"Tarifs ? 2026 €"}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    const auto lu = LireLignes(dossier.ecrire("f.txt", c.octets));
    ASSERT_TRUE(lu.ok());
    EXPECT_EQ(*lu, c.lignes);
  }
}

// The size a save will have, told before encoding: what lets a reader refuse a file it could not
// write back.
TEST(TailleEncodee, CelleDEncoderLignes)
{
  const std::vector<std::vector<std::string>> cas = {
      {},
      {""},
      {"0.53", "", "10"},
      {"Réunion\tOM1", "20g prioritaire €", "\xE2\x86\x92 hors page", "\x81 octet isolé \xC3"},
  };
  for (const auto& lignes : cas) {
    EXPECT_EQ(TailleEncodee(lignes), EncoderLignes(lignes).size());
  }
}

} // namespace
} // namespace oblitrix
