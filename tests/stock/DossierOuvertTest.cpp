// SPDX-License-Identifier: GPL-3.0-or-later
#include "stock/DossierOuvert.h"

#include "stock/StockTimbres.h"
#include "support/DossierTemporaire.h"
#include "tariffs/Affranchissement.h"
#include "tariffs/Plateforme.h"
#include "tariffs/Tarifs.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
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
  donnees.ecrire("timbres.txt.aB3xY9", "1.0");
  donnees.ecrire("lrapide.txt.jeu-nouveau", "Tarifs à moitié écrits");
  const std::string lrapide = lireFichier(donnees / "lrapide.txt");
  DossierOuvert dossier(donnees.chemin());

  ASSERT_TRUE(dossier.Verrouiller(TitulaireVerrou::Fenetre, std::chrono::milliseconds(0)));

  EXPECT_FALSE(fs::exists(donnees / "timbres.txt.aB3xY9"));
  EXPECT_FALSE(fs::exists(donnees / "lrapide.txt.jeu-nouveau"));
  EXPECT_EQ(lireFichier(donnees / "lrapide.txt"), lrapide);
}

} // namespace
} // namespace oblitrix
