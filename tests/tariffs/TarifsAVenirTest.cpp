// SPDX-License-Identifier: GPL-3.0-or-later
#include "tariffs/TarifsAVenir.h"

#include "base/JeuDeFichiers.h"
#include "support/DossierTemporaire.h"
#include "tariffs/Destinations.h"
#include "tariffs/Tarifs.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace oblitrix {
namespace {

namespace fs = std::filesystem;
using test::DossierTemporaire;
using test::lireFichier;

using Issue = EtatTarifsAVenir::Issue;

const std::vector<std::string> NomsTarifs = {"lrapide.txt", "leco.txt", "lverte.txt", "crapide.txt",
                                             "ceco.txt"};

// A small tariff file whose one price tells which set it belongs to.
std::string tarif(const std::string& date, const std::string& prix)
{
  return date + "\r\nPoids\tFrance\r\n20\t" + prix + "\r\n100\t9,00\r\n";
}

class TarifsAVenirTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    for (const std::string& nom : NomsTarifs) {
      dossier.ecrire(nom, tarif("Tarifs La Poste au 1er janvier 2026", "1,52"));
    }
    dossier.ecrire("Destinations.txt", "Allemagne\tA\tA\t\tLSA\r\n");
  }

  void preparer(const std::string& date = "Tarifs La Poste au 1er janvier 2027",
                bool destinations = false)
  {
    fs::create_directory(aVenir());
    for (const std::string& nom : NomsTarifs) {
      dossier.ecrire("a-venir/" + nom, tarif(date, "1,70"));
    }
    if (destinations) {
      dossier.ecrire("a-venir/Destinations.txt", "Monaco\t@\t@\t\tLS\r\n");
    }
  }

  fs::path aVenir() const { return dossier / "a-venir"; }

  // The price of the 20 g bracket in service, as the program reads it.
  std::string prixEnService() const
  {
    Tarifs tarifs;
    EXPECT_TRUE(tarifs.Lirelestarifs(dossier.chemin()));
    return tarifs.GrilleLettreR.cellule(1, 1);
  }

  std::string dateEnService() const
  {
    Tarifs tarifs;
    EXPECT_TRUE(tarifs.Lirelestarifs(dossier.chemin()));
    return tarifs.Datetarif;
  }

  DossierTemporaire dossier;
};

TEST_F(TarifsAVenirTest, SansDossierRienNeChange)
{
  const EtatTarifsAVenir etat = PrendreTarifsAVenir(dossier.chemin(), {2027, 1, 1});
  EXPECT_EQ(etat.issue, Issue::Aucun);
  EXPECT_EQ(etat.message, "");
  fs::create_directory(aVenir());
  EXPECT_EQ(PrendreTarifsAVenir(dossier.chemin(), {2027, 1, 1}).issue, Issue::Aucun);
  EXPECT_EQ(prixEnService(), "1,52");
}

TEST_F(TarifsAVenirTest, AttendSaDateSansRienToucher)
{
  preparer();
  const EtatTarifsAVenir etat = PrendreTarifsAVenir(dossier.chemin(), {2026, 12, 31});
  EXPECT_EQ(etat.issue, Issue::EnAttente);
  EXPECT_EQ(etat.date, (DateCivile{2027, 1, 1}));
  EXPECT_EQ(etat.ligneDate, "Tarifs La Poste au 1er janvier 2027");
  EXPECT_EQ(etat.message, "");
  EXPECT_EQ(prixEnService(), "1,52");
  EXPECT_EQ(dateEnService(), "Tarifs La Poste au 1er janvier 2026");
  EXPECT_TRUE(fs::exists(aVenir() / "lrapide.txt"));
}

TEST_F(TarifsAVenirTest, PrisLeJourDeSaDateEtRetireDuDossier)
{
  preparer();
  const std::string prepare = lireFichier(aVenir() / "crapide.txt");
  const EtatTarifsAVenir etat = PrendreTarifsAVenir(dossier.chemin(), {2027, 1, 1});
  EXPECT_EQ(etat.issue, Issue::MisEnService);
  EXPECT_EQ(etat.message, "Les tarifs préparés « Tarifs La Poste au 1er janvier 2027 » sont en "
                          "service depuis le 1er janvier 2027 : ils remplacent « Tarifs La Poste "
                          "au 1er janvier 2026 ».");
  EXPECT_EQ(prixEnService(), "1,70");
  EXPECT_EQ(dateEnService(), "Tarifs La Poste au 1er janvier 2027");
  EXPECT_EQ(lireFichier(dossier / "crapide.txt"), prepare); // byte for byte
  EXPECT_FALSE(fs::exists(aVenir()));
  EXPECT_FALSE(fs::exists(dossier / NomJournalJeu));
  // The destinations were not prepared: those in service stay.
  EXPECT_EQ(lireFichier(dossier / "Destinations.txt"), "Allemagne\tA\tA\t\tLSA\r\n");
  // The next start has nothing more to do.
  EXPECT_EQ(PrendreTarifsAVenir(dossier.chemin(), {2027, 1, 2}).issue, Issue::Aucun);
}

TEST_F(TarifsAVenirTest, PrisAUnDemarrageApresSaDateAvecSesDestinations)
{
  preparer("Tarifs La Poste au 1er janvier 2027", true);
  EXPECT_EQ(PrendreTarifsAVenir(dossier.chemin(), {2027, 3, 10}).issue, Issue::MisEnService);
  EXPECT_EQ(prixEnService(), "1,70");
  EXPECT_EQ(lireFichier(dossier / "Destinations.txt"), "Monaco\t@\t@\t\tLS\r\n");
}

TEST_F(TarifsAVenirTest, AutreFichierDuDossierGardeLeDossier)
{
  preparer();
  dossier.ecrire("a-venir/notes.txt", "à garder");
  EXPECT_EQ(PrendreTarifsAVenir(dossier.chemin(), {2027, 1, 1}).issue, Issue::MisEnService);
  EXPECT_EQ(lireFichier(aVenir() / "notes.txt"), "à garder");
  EXPECT_FALSE(fs::exists(aVenir() / "lrapide.txt"));
}

// A prepared set that does not read well is left as it is, with a message saying why, and the
// tariffs in service do not change.
struct CasIllisible
{
  const char* nom;
  const char* fichier; // the prepared file replaced ("" to remove lverte.txt)
  const char* contenu;
  const char* raison; // part of the message
};

class TarifsAVenirIllisibles : public TarifsAVenirTest,
                               public ::testing::WithParamInterface<CasIllisible>
{
};

TEST_P(TarifsAVenirIllisibles, LaisseEnPlaceAvecUnMessage)
{
  preparer();
  const CasIllisible& c = GetParam();
  if (std::string(c.fichier).empty()) {
    fs::remove(aVenir() / "lverte.txt");
  } else {
    dossier.ecrire(std::string("a-venir/") + c.fichier, c.contenu);
  }
  const std::string avant = lireFichier(aVenir() / "lrapide.txt");
  const EtatTarifsAVenir etat = PrendreTarifsAVenir(dossier.chemin(), {2027, 6, 1});
  EXPECT_EQ(etat.issue, Issue::Laisse);
  EXPECT_NE(etat.message.find(c.raison), std::string::npos) << etat.message;
  EXPECT_NE(etat.message.find("ne sont pas pris"), std::string::npos) << etat.message;
  EXPECT_EQ(prixEnService(), "1,52");
  EXPECT_EQ(dateEnService(), "Tarifs La Poste au 1er janvier 2026");
  EXPECT_EQ(lireFichier(aVenir() / "lrapide.txt"), avant);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, TarifsAVenirIllisibles,
    ::testing::Values(
        CasIllisible{"FichierManquant", "", "", "il manque le fichier lverte.txt"},
        CasIllisible{"DatesDifferentes", "ceco.txt",
                     "Tarifs La Poste au 1er janvier 2028\r\nPoids\tFrance\r\n20\t1,70\r\n",
                     "la ligne de date de ceco.txt"},
        CasIllisible{"SansTranche", "leco.txt",
                     "Tarifs La Poste au 1er janvier 2027\r\nPoids\tFrance\r\n",
                     "leco.txt ne se lit pas comme un fichier de tarifs"},
        CasIllisible{"PageHtml", "crapide.txt", "<html>\r\n<body>Erreur 404</body>\r\n</html>\r\n",
                     "la ligne de date de crapide.txt"},
        CasIllisible{"LimitesDansLeDesordre", "lverte.txt",
                     "Tarifs La Poste au 1er janvier 2027\r\nPoids\tFrance\r\n100\t1\r\n20\t2\r\n",
                     "la limite de poids « 20 » ne suit pas la précédente"},
        CasIllisible{"DestinationsSansChamps", "Destinations.txt", "Monaco\r\n",
                     "Destinations.txt ne se lit pas comme un fichier de destinations"}),
    [](const ::testing::TestParamInfo<CasIllisible>& info) { return std::string(info.param.nom); });

TEST_F(TarifsAVenirTest, DateIllisibleLaisseEnPlace)
{
  preparer("Tarifs de l'an prochain");
  const EtatTarifsAVenir etat = PrendreTarifsAVenir(dossier.chemin(), {2030, 1, 1});
  EXPECT_EQ(etat.issue, Issue::Laisse);
  EXPECT_NE(etat.message.find("(« Tarifs de l'an prochain ») ne donne pas de date"),
            std::string::npos)
      << etat.message;
  EXPECT_EQ(prixEnService(), "1,52");
  EXPECT_TRUE(fs::exists(aVenir() / "ceco.txt"));
}

TEST_F(TarifsAVenirTest, PasPlusRecentQueLesTarifsEnServiceLaisseEnPlace)
{
  // The update already brought the 2027 tariffs, perhaps corrected since: they stay.
  for (const std::string& nom : NomsTarifs) {
    dossier.ecrire(nom, tarif("Tarifs La Poste au 1er janvier 2027", "1,71"));
  }
  preparer();
  const EtatTarifsAVenir etat = PrendreTarifsAVenir(dossier.chemin(), {2027, 1, 1});
  EXPECT_EQ(etat.issue, Issue::Laisse);
  EXPECT_NE(etat.message.find("pas plus récents"), std::string::npos) << etat.message;
  EXPECT_EQ(prixEnService(), "1,71");
}

TEST_F(TarifsAVenirTest, DejaPrisMaisRestesDansLeDossierSontRetiresSansMessage)
{
  preparer();
  for (const std::string& nom : NomsTarifs) {
    fs::copy_file(aVenir() / nom, dossier / nom, fs::copy_options::overwrite_existing);
  }
  const EtatTarifsAVenir etat = PrendreTarifsAVenir(dossier.chemin(), {2027, 1, 1});
  EXPECT_EQ(etat.issue, Issue::Aucun);
  EXPECT_EQ(etat.message, "");
  EXPECT_FALSE(fs::exists(aVenir()));
}

TEST_F(TarifsAVenirTest, DossierDeDonneesEnLectureSeuleLaisseEnPlace)
{
  if (::geteuid() == 0) {
    GTEST_SKIP() << "root writes anywhere";
  }
  preparer();
  fs::permissions(dossier.chemin(), fs::perms::owner_read | fs::perms::owner_exec);
  const EtatTarifsAVenir etat = PrendreTarifsAVenir(dossier.chemin(), {2027, 1, 1});
  fs::permissions(dossier.chemin(), fs::perms::owner_all);
  EXPECT_EQ(etat.issue, Issue::Laisse);
  EXPECT_NE(etat.message.find("n'ont pas pu remplacer"), std::string::npos) << etat.message;
  EXPECT_EQ(prixEnService(), "1,52");
  EXPECT_TRUE(fs::exists(aVenir() / "lrapide.txt"));
}

} // namespace
} // namespace oblitrix
