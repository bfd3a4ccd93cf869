// SPDX-License-Identifier: GPL-3.0-or-later
#include "stock/DossierOuvert.h"

#include "base/JeuDeFichiers.h"
#include "stock/StockTimbres.h"
#include "support/DossierTemporaire.h"
#include "tariffs/Affranchissement.h"
#include "tariffs/Destinations.h"
#include "tariffs/Plateforme.h"
#include "tariffs/Tarifs.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace oblitrix {
namespace {

namespace fs = std::filesystem;
using test::DossierTemporaire;
using test::lireFichier;

// A stock file of `lignes` rows: row r worth r,00 € (written "r.00"), held 10 times.
std::string StockDeLignes(int lignes, const std::string& finDeLigne)
{
  std::string texte;
  for (int r = 1; r <= lignes; ++r) {
    texte += std::to_string(r) + ".00" + finDeLigne + finDeLigne + "10" + finDeLigne + finDeLigne;
  }
  return texte;
}

class DossierOuvertTest : public ::testing::Test
{
protected:
  void SetUp() override { donnees.copierDonneesLivrees(); }

  std::unique_ptr<DossierOuvert> ouvrir()
  {
    auto dossier = std::make_unique<DossierOuvert>(donnees.chemin());
    EXPECT_TRUE(dossier->LireTarifs());
    return dossier;
  }

  DossierTemporaire donnees;
};

// Every form a stock file of more rows than the grid may come in: nothing is lost by a save.
struct FormeDeStock
{
  const char* nom;
  std::string debut;
  std::string finDeLigne;
};

TEST_F(DossierOuvertTest, StockDe150LignesGardeToutApresUneSauvegarde)
{
  const FormeDeStock formes[] = {
      {"CrLf", "", "\r\n"},
      {"Lf", "", "\n"},
      {"BomCrLf", "\xEF\xBB\xBF", "\r\n"},
      {"BomLf", "\xEF\xBB\xBF", "\n"},
  };
  for (const FormeDeStock& forme : formes) {
    SCOPED_TRACE(forme.nom);
    donnees.ecrire("timbres.txt", forme.debut + StockDeLignes(150, forme.finDeLigne));
    auto dossier = ouvrir();

    const Resultat<Avertissements> lu = dossier->LireStock();

    ASSERT_TRUE(lu);
    ASSERT_EQ(lu->size(), 1u);
    EXPECT_NE(lu->front().find("51 lignes"), std::string::npos) << lu->front();
    EXPECT_EQ(dossier->stock().cellule(1, StockTimbres::ColonneEuros), "1,00");
    EXPECT_EQ(dossier->stock().cellule(99, StockTimbres::ColonneEuros), "99,00");
    // One stamp of row 1 used: the save writes the change and every row after the grid's.
    dossier->stock().definirCellule(1, StockTimbres::ColonneQuantite, "9");
    ASSERT_TRUE(dossier->SauverStock());

    std::string attendu = StockDeLignes(150, "\r\n");
    attendu.replace(attendu.find("10"), 2, "9");
    EXPECT_EQ(lireFichier(donnees / "timbres.txt"), attendu);
  }
}

// A stock that exists but cannot be read is never replaced, and is refused at once with a
// message, whatever it is.
TEST_F(DossierOuvertTest, StockIllisibleRefuseSansAttenteEtJamaisRemplace)
{
  struct Cas
  {
    const char* nom;
    std::function<void(const fs::path&)> preparer;
  };
  const Cas cas[] = {
      {"Dossier", [](const fs::path& p) { fs::create_directory(p); }},
      {"Fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"TropGrand",
       [](const fs::path& p) {
         std::ofstream(p) << "1.00\r\n";
         fs::resize_file(p, 17u * 1024 * 1024);
       }},
      {"LienVersDevZero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const fs::path chemin = donnees / "timbres.txt";
    fs::remove_all(chemin);
    c.preparer(chemin);
    auto dossier = ouvrir();

    const auto debut = std::chrono::steady_clock::now();
    const Resultat<Avertissements> lu = dossier->LireStock();
    EXPECT_LT(std::chrono::steady_clock::now() - debut, std::chrono::seconds(2));

    ASSERT_FALSE(lu);
    EXPECT_NE(lu.erreur().message.find("timbres.txt"), std::string::npos) << lu.erreur().message;
    EXPECT_TRUE(dossier->stockIllisible());
    const Statut sauve = dossier->SauverStock(DossierOuvert::SurModification::Remplacer);
    ASSERT_FALSE(sauve);
    EXPECT_NE(sauve.erreur().message.find("n'est pas remplacé"), std::string::npos);
    EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(chemin)) && fs::file_size(chemin) < 1000);
  }
}

TEST_F(DossierOuvertTest, StockAbsentEstVideEtCreeALaSauvegarde)
{
  auto dossier = ouvrir();
  ASSERT_TRUE(dossier->LireStock());
  EXPECT_EQ(dossier->stock().derniereLigneRemplie(), 0);
  ASSERT_TRUE(dossier->SauverStock());
  EXPECT_TRUE(fs::exists(donnees / "timbres.txt"));
}

// The file changed on disk after it was read: never written over without being asked.
TEST_F(DossierOuvertTest, StockModifieSurLeDisqueNEstPasEcraseEnSilence)
{
  donnees.ecrire("timbres.txt", StockDeLignes(3, "\r\n"));
  auto dossier = ouvrir();
  ASSERT_TRUE(dossier->LireStock());
  EXPECT_FALSE(dossier->stockModifieSurDisque());

  const std::string autre = StockDeLignes(2, "\r\n");
  donnees.ecrire("timbres.txt", autre);
  EXPECT_TRUE(dossier->stockModifieSurDisque());

  const Statut refus = dossier->SauverStock();
  ASSERT_FALSE(refus);
  EXPECT_EQ(refus.erreur().titre, TitreFichierModifie);
  EXPECT_EQ(lireFichier(donnees / "timbres.txt"), autre);

  ASSERT_TRUE(dossier->SauverStock(DossierOuvert::SurModification::Remplacer));
  EXPECT_EQ(lireFichier(donnees / "timbres.txt"), StockDeLignes(3, "\r\n"));
  // Once written, the file is again the one this folder knows.
  EXPECT_FALSE(dossier->stockModifieSurDisque());
}

TEST_F(DossierOuvertTest, FichierSeulementToucheNEstPasUneModification)
{
  donnees.ecrire("timbres.txt", StockDeLignes(3, "\r\n"));
  auto dossier = ouvrir();
  ASSERT_TRUE(dossier->LireStock());
  // The same bytes written anew (a new inode and time): still the file read.
  donnees.ecrire("timbres.txt.neuf", StockDeLignes(3, "\r\n"));
  fs::rename(donnees / "timbres.txt.neuf", donnees / "timbres.txt");
  EXPECT_FALSE(dossier->stockModifieSurDisque());
}

TEST_F(DossierOuvertTest, TarifsModifiesSurLeDisqueNeSontPasEcrases)
{
  auto dossier = ouvrir();
  const std::string autre = "Tarifs d'ailleurs\r\nPoids\tFrance\r\n20\t9,99\r\n";
  donnees.ecrire("leco.txt", autre);

  const Statut refus = dossier->SauverTarifs();

  ASSERT_FALSE(refus);
  EXPECT_EQ(refus.erreur().titre, TitreFichierModifie);
  EXPECT_EQ(lireFichier(donnees / "leco.txt"), autre);
  ASSERT_TRUE(dossier->SauverTarifs(DossierOuvert::SurModification::Remplacer));
  EXPECT_NE(lireFichier(donnees / "leco.txt"), autre);
  EXPECT_FALSE(dossier->tarifsModifiesSurDisque());
}

// The price of a 1 500 g rapide letter to metropolitan France.
std::string PrixLettre1500(const DossierOuvert& dossier)
{
  PlateformeMuette plateforme;
  Affranchissement a(dossier.tarifs(), dossier.destinations(), plateforme);
  a.CalculerLeTarif();
  a.ChangerPoids("1500");
  a.CalculerLeTarif();
  return a.Prix();
}

TEST_F(DossierOuvertTest, RelectureDUneTablePlusCourteDonneSesPrixAussitot)
{
  auto dossier = ouvrir();
  const std::string avant = PrixLettre1500(*dossier);
  EXPECT_NE(avant, Affranchissement::Inconnu);
  // The same table without its heaviest bracket.
  std::string lrapide = lireFichier(donnees / "lrapide.txt");
  lrapide.erase(lrapide.rfind("2000\t"));
  donnees.ecrire("lrapide.txt", lrapide);

  ASSERT_TRUE(dossier->LireTarifs());

  EXPECT_EQ(PrixLettre1500(*dossier), Affranchissement::Inconnu);
  // A save writes the table read, not the longer one.
  ASSERT_TRUE(dossier->SauverTarifs());
  EXPECT_EQ(lireFichier(donnees / "lrapide.txt").find("2000\t"), std::string::npos);
}

TEST_F(DossierOuvertTest, RelectureManqueeGardeLesTablesEnUsage)
{
  auto dossier = ouvrir();
  const std::string avant = PrixLettre1500(*dossier);
  const int destinations = static_cast<int>(dossier->destinations().ComboInternational.size());
  std::string lrapide = lireFichier(donnees / "lrapide.txt");
  lrapide.erase(lrapide.rfind("2000\t"));
  donnees.ecrire("lrapide.txt", lrapide);
  fs::remove(donnees / "ceco.txt");

  const Resultat<Avertissements> relu = dossier->LireTarifs();

  ASSERT_FALSE(relu);
  EXPECT_NE(relu.erreur().message.find("ceco.txt"), std::string::npos);
  EXPECT_EQ(PrixLettre1500(*dossier), avant);
  EXPECT_EQ(static_cast<int>(dossier->destinations().ComboInternational.size()), destinations);
}

// A child process holds the folder as `titulaire` until the test ends it.
class Detenteur
{
public:
  Detenteur(const fs::path& dossier, TitulaireVerrou titulaire)
  {
    int tube[2];
    EXPECT_EQ(::pipe(tube), 0);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(tube[0]);
      DossierOuvert tenu(dossier);
      const bool pris = tenu.Verrouiller(titulaire, std::chrono::milliseconds(0)).ok();
      const char octet = pris ? 'o' : 'n';
      (void)::write(tube[1], &octet, 1);
      ::pause();
      ::_exit(0);
    }
    ::close(tube[1]);
    char octet = 0;
    EXPECT_EQ(::read(tube[0], &octet, 1), 1);
    EXPECT_EQ(octet, 'o');
    ::close(tube[0]);
  }
  ~Detenteur() { liberer(); }
  void liberer()
  {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
  }

private:
  pid_t pid_ = -1;
};

TEST_F(DossierOuvertTest, VerrouTenuParLaFenetreRefuseAussitot)
{
  Detenteur fenetre(donnees.chemin(), TitulaireVerrou::Fenetre);
  DossierOuvert commande(donnees.chemin());
  const auto debut = std::chrono::steady_clock::now();

  const Statut pris =
      commande.Verrouiller(TitulaireVerrou::LigneDeCommande, std::chrono::seconds(20));

  EXPECT_LT(std::chrono::steady_clock::now() - debut, std::chrono::seconds(2));
  ASSERT_FALSE(pris);
  EXPECT_NE(pris.erreur().message.find("fenêtre"), std::string::npos) << pris.erreur().message;
  // A window killed leaves the folder free.
  fenetre.liberer();
  EXPECT_TRUE(commande.Verrouiller(TitulaireVerrou::LigneDeCommande, std::chrono::seconds(2)));
}

TEST_F(DossierOuvertTest, VerrouTenuParUneCommandeAttendUnTempsBorne)
{
  Detenteur autre(donnees.chemin(), TitulaireVerrou::LigneDeCommande);
  DossierOuvert commande(donnees.chemin());
  const auto debut = std::chrono::steady_clock::now();

  const Statut pris =
      commande.Verrouiller(TitulaireVerrou::LigneDeCommande, std::chrono::milliseconds(300));

  const auto duree = std::chrono::steady_clock::now() - debut;
  EXPECT_GE(duree, std::chrono::milliseconds(300));
  EXPECT_LT(duree, std::chrono::seconds(3));
  ASSERT_FALSE(pris);
  EXPECT_NE(pris.erreur().message.find("autre commande"), std::string::npos)
      << pris.erreur().message;
}

TEST_F(DossierOuvertTest, OuvertureTermineUnJeuInterrompuEtRetireLesTemporaires)
{
  donnees.ecrire("timbres.txt.oblitrix-aB3xY9", "1.0");
  donnees.ecrire("lrapide.txt.jeu-nouveau", "Tarifs à moitié écrits");
  const std::string lrapide = lireFichier(donnees / "lrapide.txt");
  DossierOuvert dossier(donnees.chemin());

  ASSERT_TRUE(dossier.Verrouiller(TitulaireVerrou::Fenetre, std::chrono::milliseconds(0)));

  EXPECT_FALSE(fs::exists(donnees / "timbres.txt.oblitrix-aB3xY9"));
  EXPECT_FALSE(fs::exists(donnees / "lrapide.txt.jeu-nouveau"));
  EXPECT_EQ(lireFichier(donnees / "lrapide.txt"), lrapide);
}

// Rows kept beyond the grid are bounded: 900 of them are kept and said, one more and the file is
// not read (nor ever replaced), and the message says how many the program keeps.
TEST_F(DossierOuvertTest, LignesAuDelaDeLaGrilleBornees)
{
  const int maximum = StockTimbres::NombreLignes + LignesGardeesAuDelaMaximum;
  donnees.ecrire("timbres.txt", StockDeLignes(maximum, "\r\n"));
  auto dossier = ouvrir();
  const Resultat<Avertissements> lu = dossier->LireStock();
  ASSERT_TRUE(lu);
  EXPECT_NE(lu->front().find("900 lignes"), std::string::npos) << lu->front();

  const std::string tropLong = StockDeLignes(maximum + 1, "\r\n");
  donnees.ecrire("timbres.txt", tropLong);
  auto refuse = ouvrir();
  const auto debut = std::chrono::steady_clock::now();
  const Resultat<Avertissements> refus = refuse->LireStock();
  EXPECT_LT(std::chrono::steady_clock::now() - debut, std::chrono::seconds(2));
  ASSERT_FALSE(refus);
  EXPECT_NE(refus.erreur().message.find("contient 1000 lignes de timbres"), std::string::npos)
      << refus.erreur().message;
  EXPECT_NE(refus.erreur().message.find("au plus 999"), std::string::npos);
  EXPECT_FALSE(refuse->SauverStock(DossierOuvert::SurModification::Remplacer));
  EXPECT_EQ(lireFichier(donnees / "timbres.txt"), tropLong);
}

// Set "1" or "2" of the six files: every price of a set, its date and its first destination
// carry its number.
std::vector<FichierDuJeu> JeuNumerote(char n)
{
  const std::string prix = std::string(1, n) + ",00";
  const std::string date = std::string("Tarifs ") + n + "\r\n";
  std::vector<FichierDuJeu> jeu;
  jeu.push_back({"lrapide.txt", date + "Poids\tFrance\tZone A\tZone B\tOM1\tOM2\tSuivie\r\n20\t" +
                                    prix + "\t2\t2\t2\t2\t2\r\n"});
  for (const char* nom : {"leco.txt", "lverte.txt", "crapide.txt", "ceco.txt"}) {
    jeu.push_back({nom, date + "Poids\tFrance\r\n20\t" + prix + "\r\n"});
  }
  jeu.push_back({"Destinations.txt", std::string("Pays") + n + "\tA\tA\tA\tA\r\n"});
  return jeu;
}

// While another program replaces the set again and again, every reading gets one whole set,
// never the prices of one with those of the other.
TEST_F(DossierOuvertTest, LectureDesTarifsToujoursDUnSeulJeu)
{
  ASSERT_TRUE(EcrireJeuAtomiquement(donnees.chemin(), JeuNumerote('1')));
  // The writer counts its sets where the reader sees them: reading goes on until a hundred
  // sets were renamed under it.
  auto* jeuxEcrits = static_cast<std::atomic<int>*>(::mmap(nullptr, sizeof(std::atomic<int>),
                                                           PROT_READ | PROT_WRITE,
                                                           MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(jeuxEcrits, MAP_FAILED);
  new (jeuxEcrits) std::atomic<int>(0);
  const pid_t ecrivain = ::fork();
  if (ecrivain == 0) {
    // A writer holds the folder, as the window and the update do.
    VerrouDossier verrou;
    (void)verrou.prendre(donnees.chemin(), TitulaireVerrou::LigneDeCommande,
                         std::chrono::milliseconds(0));
    for (int i = 0;; ++i) {
      (void)EcrireJeuAtomiquement(donnees.chemin(), JeuNumerote(i % 2 == 0 ? '2' : '1'));
      ++*jeuxEcrits;
    }
  }
  DossierOuvert dossier(donnees.chemin());
  int melanges = 0;
  int lus = 0;
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (*jeuxEcrits < 100 && std::chrono::steady_clock::now() < limite) {
    const Resultat<Avertissements> lues = dossier.LireTarifs();
    if (!lues) {
      ADD_FAILURE() << lues.erreur().message;
      break;
    }
    ++lus;
    const Tarifs& t = dossier.tarifs();
    const std::string n = t.GrilleLettreR.cellule(1, 1).substr(0, 1);
    const bool entier = t.GrilleColisE.cellule(1, 1) == t.GrilleLettreR.cellule(1, 1) &&
                        t.GrilleLettreV.cellule(1, 1) == t.GrilleLettreR.cellule(1, 1) &&
                        t.Datetarif == "Tarifs " + n &&
                        dossier.destinations().GrilleDestinations.cellule(1, 0) == "Pays" + n;
    melanges += entier ? 0 : 1;
  }
  ::kill(ecrivain, SIGKILL);
  ::waitpid(ecrivain, nullptr, 0);
  EXPECT_GE(jeuxEcrits->load(), 100);
  ::munmap(jeuxEcrits, sizeof(std::atomic<int>));
  EXPECT_EQ(melanges, 0) << "sur " << lus << " lectures";
}

// The stock reached through a link is written where the link leads, the link stays, its journal
// is beside it, and the save holds the lock of that folder: a window open there stops it.
TEST_F(DossierOuvertTest, StockParUnLienEcritSaCibleSousSonVerrou)
{
  DossierTemporaire partage;
  partage.ecrire("timbres.txt", "1.00\r\n\r\n5\r\n\r\n");
  fs::create_symlink(partage / "timbres.txt", donnees / "timbres.txt");
  auto dossier = ouvrir();
  ASSERT_TRUE(dossier->LireStock());
  EXPECT_EQ(dossier->dossierStock(), partage.chemin());
  dossier->stock().definirCellule(1, StockTimbres::ColonneQuantite, "4");

  {
    Detenteur fenetre(partage.chemin(), TitulaireVerrou::Fenetre);
    const Statut refus = dossier->SauverStock();
    ASSERT_FALSE(refus);
    EXPECT_NE(refus.erreur().message.find("fenêtre"), std::string::npos) << refus.erreur().message;
    EXPECT_EQ(lireFichier(partage / "timbres.txt"), "1.00\r\n\r\n5\r\n\r\n");
  }
  ASSERT_TRUE(dossier->SauverStock());
  EXPECT_TRUE(fs::is_symlink(donnees / "timbres.txt"));
  EXPECT_EQ(lireFichier(partage / "timbres.txt"), "1.00\r\n\r\n4\r\n\r\n");
  EXPECT_TRUE(fs::exists(partage / "journal.csv"));
  EXPECT_FALSE(fs::exists(donnees / "journal.csv"));
}

// No lock, no write: a save whose folder cannot be locked writes nothing and says why.
TEST_F(DossierOuvertTest, SansVerrouRienNEstEcrit)
{
  donnees.ecrire("timbres.txt", "1.00\r\n\r\n5\r\n\r\n");
  fs::create_directory(donnees / NomFichierVerrou);
  auto dossier = ouvrir();
  ASSERT_TRUE(dossier->LireStock());
  EXPECT_EQ(
      dossier->Verrouiller(TitulaireVerrou::Fenetre, std::chrono::milliseconds(0)).erreur().titre,
      TitreVerrouImpossible);
  dossier->stock().definirCellule(1, StockTimbres::ColonneQuantite, "4");

  const Statut stock = dossier->SauverStock();
  const Statut tarifs = dossier->SauverTarifs(DossierOuvert::SurModification::Remplacer);

  for (const Statut* refus : {&stock, &tarifs}) {
    ASSERT_FALSE(*refus);
    EXPECT_EQ(refus->erreur().titre, TitreVerrouImpossible);
    EXPECT_NE(refus->erreur().message.find(NomFichierVerrou), std::string::npos);
  }
  EXPECT_EQ(lireFichier(donnees / "timbres.txt"), "1.00\r\n\r\n5\r\n\r\n");
  EXPECT_FALSE(fs::exists(donnees / "journal.csv"));
}

} // namespace
} // namespace oblitrix
