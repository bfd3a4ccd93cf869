// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "stock/FichierStock.h"
#include "stock/StockTimbres.h"
#include "support/DossierTemporaire.h"
#include "tariffs/Tarifs.h"

namespace oblitrix {
namespace {

using test::DossierTemporaire;
using test::lireFichier;

// A rapide letter to France costs 1,43 up to 20 g and 2,86 up to 50 g; a green one 1,39 up to
// 20 g and 2,78 up to 100 g (red stamps are taken as green letters).
Tarifs tarifsDeTest()
{
  Tarifs tarifs;
  tarifs.GrilleLettreR.redimensionner(3, 8);
  tarifs.GrilleLettreV.redimensionner(3, 6);
  tarifs.GrilleLettreR.fixerCellule(1, 0, "20");
  tarifs.GrilleLettreR.fixerCellule(1, 1, "1,43");
  tarifs.GrilleLettreR.fixerCellule(2, 0, "50");
  tarifs.GrilleLettreR.fixerCellule(2, 1, "2,86");
  tarifs.GrilleLettreV.fixerCellule(1, 0, "20");
  tarifs.GrilleLettreV.fixerCellule(1, 1, "1,39");
  tarifs.GrilleLettreV.fixerCellule(2, 0, "100");
  tarifs.GrilleLettreV.fixerCellule(2, 1, "2,78");
  return tarifs;
}

std::string lignesCrLf(const std::vector<std::string>& lignes)
{
  std::string octets;
  for (const std::string& l : lignes) {
    octets += l + "\r\n";
  }
  return octets;
}

class FichierStockTest : public ::testing::Test
{
protected:
  // Reads these bytes as the stock file into a fresh stock.
  StockTimbres lire(const std::string& octets)
  {
    StockTimbres stock;
    const auto chemin = dossier.ecrire("timbres.txt", octets);
    EXPECT_TRUE(LireLeStock(stock, chemin, tarifs, avertissements).ok());
    stock.Calculertotal();
    return stock;
  }

  DossierTemporaire dossier;
  Tarifs tarifs = tarifsDeTest();
  Avertissements avertissements;
};

TEST_F(FichierStockTest, FichierAbsent)
{
  StockTimbres stock;
  stock.definirLigne(1, {"0,50", "", "2", ""});
  EXPECT_FALSE(LireLeStock(stock, dossier / "timbres.txt", tarifs, avertissements).ok());
  EXPECT_EQ(stock.cellule(1, 0), "0,50"); // left as it was

  StockTimbres vide;
  EXPECT_EQ(vide.TotalEuros(), "0,00");
  EXPECT_EQ(vide.TotalFrancs(), "0,00");
  ASSERT_TRUE(SauverLeStock(vide, dossier / "timbres.txt").ok());
  EXPECT_TRUE(std::filesystem::exists(dossier / "timbres.txt"));
  EXPECT_EQ(lireFichier(dossier / "timbres.txt"), "");
}

TEST_F(FichierStockTest, RegleDeLectureParLigne)
{
  struct Cas
  {
    const char* nom;
    std::string octets;
    StockTimbres::Ligne ligne1;
    std::string totalEuros;
  };
  const std::vector<Cas> cas = {
      {"trois lignes", "0.53\r\n\r\n10", {"0,53", "", "10", ""}, "5,30"},
      {"virgule comme point", "0,53\r\n\r\n10\r\n\r\n", {"0,53", "", "10", ""}, "5,30"},
      {"entier garde tel quel", "1\r\n\r\n2.5\r\n\r\n", {"1", "", "2,50", ""}, "2,50"},
      {"francs", "\r\n6.55957\r\n3\r\n\r\n", {"", "6,56", "3", ""}, "3,00"},
      {"euros et francs additionnes", "1\r\n6.56\r\n1\r\n\r\n", {"1", "6,56", "1", ""}, "2,00"},
      {"texte non numerique", "abc\r\n\r\n4\r\n\r\n", {"abc", "", "4", ""}, "0,00"},
      {"code permanent",
       "[20PF]\r\n\r\n5\r\n20g prioritaire\r\n",
       {"1,39", "", "5", "20g prioritaire"},
       "6,95"},
      {"code plus lourd",
       "[50PF]\r\n\r\n1\r\n50g prioritaire\r\n",
       {"2,78", "", "1", "50g prioritaire"},
       "2,78"},
      {"code ajoute apres les neuf",
       "[20SP]\r\n\r\n1\r\n20g services plus\r\n",
       {"1,43", "", "1", "20g services plus"},
       "1,43"},
      {"code vert, libelle vide en quatrieme ligne",
       "[20VF]\r\n\r\n1\r\n\r\n",
       {"1,39", "", "1", ""},
       "1,39"},
      {"code inconnu de la table",
       "[30PF]\r\n\r\n1\r\nperso\r\n",
       {"2,78", "", "1", "perso"},
       "2,78"},
      {"libelle inconnu", "[]\r\n\r\n3\r\nperso\r\n", {"", "", "3", "perso"}, "0,00"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const StockTimbres stock = lire(c.octets);
    EXPECT_EQ(stock.ligne(1), c.ligne1);
    EXPECT_TRUE(stock.ligneVide(2));
    EXPECT_EQ(stock.TotalEuros(), c.totalEuros);
  }
}

TEST_F(FichierStockTest, ValeurDuCodeSansZerosInutiles)
{
  tarifs.GrilleLettreV.fixerCellule(1, 1, "1,40");
  const StockTimbres stock = lire("[20PF]\r\n\r\n1\r\n20g prioritaire\r\n");
  EXPECT_EQ(stock.cellule(1, 0), "1,4");
}

TEST_F(FichierStockTest, ServiceInconnu)
{
  const StockTimbres stock = lire("[20XY]\r\n\r\n2\r\n\r\n");
  EXPECT_EQ(stock.cellule(1, 0), "0");
  EXPECT_EQ(stock.cellule(1, 3), "");
  EXPECT_EQ(avertissements, (Avertissements{"Code erreur XY"}));
}

TEST_F(FichierStockTest, QuatreCentsLignesDontQuatreIgnorees)
{
  std::vector<std::string> lignes;
  for (int r = 1; r <= 100; ++r) {
    lignes.insert(lignes.end(), {std::to_string(r), "", "1", ""});
  }
  const StockTimbres stock = lire(lignesCrLf(lignes));
  EXPECT_EQ(stock.cellule(99, 0), "99");
  EXPECT_EQ(stock.derniereLigneRemplie(), 99);
  EXPECT_EQ(stock.TotalEuros(), "4950,00"); // 1 + … + 99, not 100

  ASSERT_TRUE(SauverLeStock(stock, dossier / "sortie.txt").ok());
  lignes.resize(396);
  EXPECT_EQ(lireFichier(dossier / "sortie.txt"), lignesCrLf(lignes));
}

TEST_F(FichierStockTest, EcritureLigneParLigne)
{
  StockTimbres stock;
  stock.definirLigne(2, {"0,53", "", "10", ""});
  stock.definirLigne(4, {"", "2,80", "4", ""});
  stock.definirLigne(5, {"9,99", "", "5", "20g prioritaire"}); // typed value not stored
  stock.definirLigne(7, {"1,00", "", "3", "20"});              // no label: "[]"
  ASSERT_TRUE(SauverLeStock(stock, dossier / "timbres.txt").ok());
  EXPECT_EQ(lireFichier(dossier / "timbres.txt"),
            lignesCrLf({"0.53", "", "10", "", "", "2.80", "4", "", "[20PF]", "", "5",
                        "20g prioritaire", "[]", "", "3", "20"}));

  // The next start finds the rows packed at the top, the code valued from the tariffs.
  const StockTimbres relu = lire(lireFichier(dossier / "timbres.txt"));
  EXPECT_EQ(relu.ligne(1), (StockTimbres::Ligne{"0,53", "", "10", ""}));
  EXPECT_EQ(relu.ligne(2), (StockTimbres::Ligne{"", "2,80", "4", ""}));
  EXPECT_EQ(relu.ligne(3), (StockTimbres::Ligne{"1,39", "", "5", "20g prioritaire"}));
  EXPECT_EQ(relu.ligne(4), (StockTimbres::Ligne{"", "", "3", "20"}));
  EXPECT_TRUE(relu.ligneVide(5));
}

// A stock saved over a file that already holds the same bytes leaves that file untouched (the
// same file on disk, not a copy renamed over it); any difference, a hand-written form of the
// same stamps included, writes it again.
TEST_F(FichierStockTest, FichierDejaIdentiqueLaisseTelQuel)
{
  StockTimbres stock;
  stock.definirLigne(1, {"0,53", "", "10", ""});
  const auto chemin = dossier / "timbres.txt";
  ASSERT_TRUE(SauverLeStock(stock, chemin).ok());
  const auto inode = [&chemin] {
    struct stat etat
    {
    };
    EXPECT_EQ(::stat(chemin.c_str(), &etat), 0);
    return etat.st_ino;
  };
  const auto premier = inode();

  ASSERT_TRUE(SauverLeStock(stock, chemin).ok());
  EXPECT_EQ(inode(), premier);

  dossier.ecrire("timbres.txt", "0,53\r\n\r\n10\r\n\r\n");
  const auto ecritALaMain = inode();
  ASSERT_TRUE(SauverLeStock(stock, chemin).ok());
  EXPECT_NE(inode(), ecritALaMain);
  EXPECT_EQ(lireFichier(chemin), lignesCrLf({"0.53", "", "10", ""}));

  stock.definirLigne(1, {"0,53", "", "9", ""});
  const auto avantDiminution = inode();
  ASSERT_TRUE(SauverLeStock(stock, chemin).ok());
  EXPECT_NE(inode(), avantDiminution);
  EXPECT_EQ(lireFichier(chemin), lignesCrLf({"0.53", "", "9", ""}));
}

TEST_F(FichierStockTest, EchecDEcritureSignaleSansRienPerdre)
{
  StockTimbres stock;
  stock.definirLigne(1, {"0,53", "", "10", ""});
  const auto chemin = dossier.ecrire("timbres.txt", "1\r\n\r\n2\r\n\r\n");

  // The stock file's place is taken by a folder: the write fails and says so.
  std::filesystem::create_directory(dossier / "dossier");
  std::filesystem::create_directory(dossier / "dossier" / "timbres.txt");
  const Statut statut = SauverLeStock(stock, dossier / "dossier" / "timbres.txt");
  EXPECT_FALSE(statut.ok());
  EXPECT_FALSE(statut.erreur().message.empty());

  // A folder that does not exist: the write fails, the stock in memory is whole.
  EXPECT_FALSE(SauverLeStock(stock, dossier / "absent" / "timbres.txt").ok());
  EXPECT_EQ(stock.cellule(1, 0), "0,53");
  EXPECT_EQ(lireFichier(chemin), "1\r\n\r\n2\r\n\r\n");
}

TEST(StockTimbres, TotalEnEurosEtEnFrancs)
{
  StockTimbres stock;
  stock.definirLigne(1, {"1,00", "6,56", "1", ""});
  stock.definirLigne(3, {"0,50", "", "-2", ""}); // counts with its sign
  stock.definirLigne(99, {"0,20", "", "abc", ""});
  stock.Calculertotal();
  EXPECT_EQ(stock.TotalEuros(), "1,00"); // 1 + 6,56 / 6,55957 - 1
  EXPECT_EQ(stock.TotalFrancs(), "6,56");
  EXPECT_EQ(stock.cellule(0, 2), "Qtté");
  EXPECT_EQ(stock.cellule(100, 0), "");
}

} // namespace
} // namespace oblitrix
