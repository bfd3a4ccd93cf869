// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "base/FichierTexte.h"
#include "base/Nombres.h"
#include "stock/FichierStock.h"
#include "stock/JournalStock.h"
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

// A row the stock's rules refuse is kept exactly as the file holds it (never read as a number),
// named by its file and line, counted nowhere, and written back byte for byte.
TEST_F(FichierStockTest, LigneDouteuseRefuseeNommeeEtReecriteTelleQuelle)
{
  struct Cas
  {
    const char* nom;
    StockTimbres::Ligne lignes; // the four lines of row 2, as in the file
    int ligneFichier;           // the line named
    const char* raison;
  };
  const std::vector<Cas> cas = {
      {"nan", {"nan", "", "5", ""}, 5, "la valeur en euros « nan » n'est pas un nombre positif"},
      {"inf", {"", "inf", "5", ""}, 6, "la valeur en francs « inf »"},
      {"valeur négative", {"-3.47", "", "5", ""}, 5, "« -3.47 » n'est pas un nombre positif"},
      {"1e308", {"1e308", "", "1", ""}, 5, "« 1e308 »"},
      {"1.5e308", {"1.5e308", "", "1", ""}, 5, "« 1.5e308 »"},
      {"valeur trop grande", {"1000", "", "1", ""}, 5, "n'est pas entre 0,01 et 999,99"},
      {"valeur trop petite", {"0.001", "", "1", ""}, 5, "n'est pas entre 0,01 et 999,99"},
      {"quantité négative", {"3.47", "", "-5", ""}, 7, "la quantité « -5 »"},
      {"quantité qui déborde", {"3.47", "", "99999999999999999999", ""}, 7, "dépasse 99 999"},
      {"quantité au-delà de la borne", {"3.47", "", "100000", ""}, 7, "dépasse 99 999"},
      {"octet nul", {std::string("3\0.47", 5), "", "1", ""}, 5, "caractère de contrôle (code 0)"},
      {"libellé binaire", {"[20PF]", "", "1", "20g\x01"}, 8, "caractère de contrôle (code 1)"},
      {"code hors de la colonne €", {"", "[20PF]", "1", ""}, 6, "« [20PF] »"},
      {"texte", {"abc", "", "4", ""}, 5, "« abc »"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    avertissements.clear();
    Avertissements refus;
    const std::string octets = lignesCrLf({"0.53", "", "10", ""}) +
                               lignesCrLf({c.lignes.begin(), c.lignes.end()}) +
                               lignesCrLf({"", "2.80", "4", ""});
    const auto chemin = dossier.ecrire("timbres.txt", octets);
    StockTimbres stock;
    ASSERT_TRUE(LireLeStock(stock, chemin, tarifs, avertissements, nullptr, &refus).ok());
    stock.Calculertotal();

    EXPECT_TRUE(stock.ligneRefusee(2));
    EXPECT_EQ(stock.ligne(2), c.lignes) << "shown as the file holds it";
    EXPECT_FALSE(stock.ligneRefusee(1));
    EXPECT_FALSE(stock.ligneRefusee(3));
    EXPECT_EQ(stock.TotalEuros(), "7,01"); // 0,53 x 10 + 2,80 / 6,55957 x 4
    ASSERT_EQ(refus.size(), 1u);
    EXPECT_EQ(refus[0].rfind("Le fichier " + chemin.string() + ", ligne " +
                                 std::to_string(c.ligneFichier) + " : ",
                             0),
              0u)
        << refus[0];
    EXPECT_NE(refus[0].find(c.raison), std::string::npos) << refus[0];
    EXPECT_NE(refus[0].find("La ligne 2 du stock"), std::string::npos) << refus[0];

    // The other rows may change: the refused one goes back as it came.
    stock.definirCellule(1, StockTimbres::ColonneQuantite, "9");
    ASSERT_TRUE(SauverLeStock(stock, chemin).ok());
    EXPECT_EQ(lireFichier(chemin), lignesCrLf({"0.53", "", "9", ""}) +
                                       lignesCrLf({c.lignes.begin(), c.lignes.end()}) +
                                       lignesCrLf({"", "2.80", "4", ""}));
  }
}

// Values and quantities at their bounds are stamps like any other.
TEST_F(FichierStockTest, BornesAcceptees)
{
  const StockTimbres stock = lire(lignesCrLf(
      {"999.99", "", "99999", "", "0.01", "", "0", "", "", "999,99", "1", "", "1", "0", "", ""}));
  for (int r = 1; r <= 4; ++r) {
    EXPECT_FALSE(stock.ligneRefusee(r)) << r;
  }
  EXPECT_TRUE(avertissements.empty());
}

// A file that would outgrow what the program reads once written again (CR LF for LF) is not
// read: saved, it could never be read back.
TEST_F(FichierStockTest, FichierQuiGrossiraitAlaReecritureRefuse)
{
  // Lines of 100 bytes and LF: 101 bytes each in the file, 102 once written with CR LF.
  const std::string ligne(100, 'x');
  const auto fichierDe = [&ligne](std::size_t lignes) {
    std::string octets;
    octets.reserve(lignes * (ligne.size() + 1));
    for (std::size_t i = 0; i < lignes; ++i) {
      octets += ligne + "\n";
    }
    return octets;
  };
  const std::size_t trop = TailleMaximumDonnees / 101 - 100; // under the bound, not once written
  ASSERT_LE(trop * 101, TailleMaximumDonnees);
  ASSERT_GT(trop * 102, TailleMaximumDonnees);
  StockTimbres stock;
  const auto chemin = dossier.ecrire("timbres.txt", fichierDe(trop));
  const Statut lu = LireLeStock(stock, chemin, tarifs, avertissements);
  ASSERT_FALSE(lu.ok());
  EXPECT_NE(lu.erreur().message.find("deviendrait trop volumineux une fois réécrit"),
            std::string::npos)
      << lu.erreur().message;

  // What stays under the bound once written is read.
  dossier.ecrire("timbres.txt", fichierDe(TailleMaximumDonnees / 102 - 100));
  EXPECT_TRUE(LireLeStock(stock, chemin, tarifs, avertissements).ok());

  // And no save writes past it.
  const std::vector<std::string> auDela(trop, ligne);
  const Statut ecrit = SauverLeStock(StockTimbres(), dossier / "autre.txt", auDela);
  ASSERT_FALSE(ecrit.ok());
  EXPECT_FALSE(std::filesystem::exists(dossier / "autre.txt"));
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
  stock.definirLigne(3, {"0,50", "", "-2", ""}); // refused: counted nowhere
  stock.definirLigne(99, {"0,20", "", "abc", ""});
  stock.Calculertotal();
  EXPECT_EQ(stock.TotalEuros(), "2,00"); // 1 + 6,56 / 6,55957
  EXPECT_EQ(stock.TotalFrancs(), "13,12");
  EXPECT_FALSE(stock.ligneRefusee(1));
  EXPECT_TRUE(stock.ligneRefusee(3));
  EXPECT_TRUE(stock.ligneRefusee(99));
  EXPECT_EQ(stock.valeurUnitaire(3), 0.0);
  EXPECT_EQ(stock.cellule(0, 2), "Qtté");
  EXPECT_EQ(stock.cellule(100, 0), "");

  // Mended in the grid, the row counts again.
  stock.definirCellule(3, StockTimbres::ColonneQuantite, "2");
  stock.Calculertotal();
  EXPECT_FALSE(stock.ligneRefusee(3));
  EXPECT_EQ(stock.TotalEuros(), "3,00");
}

// Two rows of one stamp, one of them holding a quantity past every integer: the refused row is
// neither counted nor summed (the sum once overflowed), the other one is journaled alone.
TEST(DifferencesParTimbre, LigneRefuseeNiCompteeNiSommee)
{
  StockTimbres avant;
  avant.definirLigne(1, {"3,47", "", "99999999999999999999", ""});
  avant.definirLigne(2, {"3,47", "", "10", ""});
  avant.definirLigne(3, {"3,47", "", "99999999999999999999", ""});
  StockTimbres apres = avant;
  apres.definirCellule(2, StockTimbres::ColonneQuantite, "9");

  const std::vector<LigneJournal> lignes = DifferencesParTimbre(avant, apres);
  ASSERT_EQ(lignes.size(), 1u);
  EXPECT_EQ(lignes[0].euros, "3.47");
  EXPECT_EQ(lignes[0].avant, 10);
  EXPECT_EQ(lignes[0].apres, 9);
  EXPECT_EQ(lignes[0].rang, 2) << "the refused row keeps its place in the file";
}

// A row marked "À garder" keeps its mark through the file, written after its quantity: the file
// still holds four lines a row, and a reader that takes the quantity line's leading number (an
// older Oblitrix, ValeurNumerique) reads the same quantity. A file of an earlier version has no
// mark and reads as before.
TEST_F(FichierStockTest, MarqueAGarderApresLaQuantite)
{
  StockTimbres stock;
  stock.definirLigne(1, {"0,53", "", "10", ""});
  stock.definirLigne(2, {"", "", "5", "20g prioritaire"});
  stock.definirLigne(3, {"2,50", "", "4", ""});
  stock.marquerAGarder(1, true);
  stock.marquerAGarder(2, true);
  ASSERT_TRUE(SauverLeStock(stock, dossier / "timbres.txt").ok());
  const std::string octets = lireFichier(dossier / "timbres.txt");
  EXPECT_EQ(octets, lignesCrLf({"0.53", "", "10 garder", "", "[20PF]", "", "5 garder",
                                "20g prioritaire", "2.50", "", "4", ""}));
  EXPECT_EQ(ValeurNumerique("10 garder"), 10.0);
  EXPECT_EQ(ValeurNumerique("5 garder"), 5.0);

  const StockTimbres relu = lire(octets);
  EXPECT_EQ(relu.ligne(1), (StockTimbres::Ligne{"0,53", "", "10", ""}));
  EXPECT_EQ(relu.ligne(2), (StockTimbres::Ligne{"1,39", "", "5", "20g prioritaire"}));
  EXPECT_TRUE(relu.aGarder(1));
  EXPECT_TRUE(relu.aGarder(2));
  EXPECT_FALSE(relu.aGarder(3));
  EXPECT_EQ(relu.TotalEuros(), "22,25"); // kept stamps still count in the stock's value

  // Written again, the same bytes.
  ASSERT_TRUE(SauverLeStock(relu, dossier / "copie.txt").ok());
  EXPECT_EQ(lireFichier(dossier / "copie.txt"), octets);

  // An emptied row loses its mark: a stamp entered there later is not kept.
  StockTimbres vide = relu;
  vide.definirLigne(1, {"", "", "", ""});
  vide.definirLigne(1, {"1,00", "", "1", ""});
  EXPECT_FALSE(vide.aGarder(1));

  // A file of an earlier version: nothing kept.
  const StockTimbres ancien = lire(lignesCrLf({"0.53", "", "10", "", "2.50", "", "4", ""}));
  EXPECT_FALSE(ancien.aGarder(1));
  EXPECT_FALSE(ancien.aGarder(2));
  EXPECT_EQ(ancien.ligne(1), (StockTimbres::Ligne{"0,53", "", "10", ""}));
}

} // namespace
} // namespace oblitrix
