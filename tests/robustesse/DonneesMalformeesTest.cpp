// SPDX-License-Identifier: GPL-3.0-or-later
#include "FichiersMalformes.h"
#include "support/DossierTemporaire.h"
#include "support/ExecutionCli.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// oblitrix-cli over spoiled data files: it works with what it could read, or stops with its
// message naming the file, and never crashes.
namespace oblitrix {
namespace {

namespace fs = std::filesystem;
using namespace test;

ExecutionCli Lancer(const DossierTemporaire& donnees, const std::vector<std::string>& commande)
{
  std::vector<std::string> arguments{"--donnees", donnees.chemin().string()};
  arguments.insert(arguments.end(), commande.begin(), commande.end());
  return executerCli(LancementCli{arguments, {}, std::nullopt, false});
}

class DonneesMalformees : public ::testing::TestWithParam<std::string>
{
};

TEST_P(DonneesMalformees, LaLigneDeCommandeTravailleOuLeDit)
{
  for (const Malformation& malformation : Malformations()) {
    SCOPED_TRACE(malformation.nom);
    DossierTemporaire donnees;
    PreparerDonnees(donnees, GetParam(), malformation);
    const std::string avant = lireFichier(donnees / GetParam());

    for (const std::vector<std::string>& commande :
         {std::vector<std::string>{"solutions", "--poids", "20"},
          std::vector<std::string>{"stock"}}) {
      const ExecutionCli execution = Lancer(donnees, commande);
      EXPECT_FALSE(execution.plantage) << execution.erreurs;
      // Refusing the item is fine (a spoiled table offers no price), as long as it is said.
      if (execution.statut != 0) {
        EXPECT_FALSE(execution.erreurs.empty()) << "statut " << execution.statut;
      }
      EXPECT_EQ(execution.erreurs.find("AddressSanitizer"), std::string::npos) << execution.erreurs;
      EXPECT_EQ(execution.erreurs.find("runtime error"), std::string::npos) << execution.erreurs;
    }
    // Reading never writes.
    EXPECT_EQ(lireFichier(donnees / GetParam()), avant);
  }
}

TEST_P(DonneesMalformees, FichierAbsentNommeDansLeMessage)
{
  DossierTemporaire donnees;
  donnees.copierDonneesLivrees();
  fs::remove(donnees / GetParam());

  const ExecutionCli execution = Lancer(donnees, {"tarif"});

  EXPECT_FALSE(execution.plantage);
  if (GetParam() == "timbres.txt") {
    EXPECT_EQ(execution.statut, 0) << execution.erreurs; // no stock is an empty stock
    return;
  }
  EXPECT_EQ(execution.statut, 1);
  EXPECT_NE(
      execution.erreurs.find("Le fichier " + (donnees / GetParam()).string() + " est introuvable"),
      std::string::npos)
      << execution.erreurs;
}

// Each hostile cell through the commands that read it: refused with the file, line and
// column named, a non-zero exit, nothing written, nothing a sanitizer would report.
class CellulesHostilesCli : public ::testing::TestWithParam<CelluleHostile>
{
};

TEST_P(CellulesHostilesCli, RefuseeNommeeRienReecrit)
{
  const CelluleHostile& c = GetParam();
  DossierTemporaire donnees;
  donnees.copierDonneesLivrees();
  donnees.ecrire("timbres.txt", StockSain);
  std::string octets = lireFichier(donnees / c.fichier);
  const std::size_t ou = octets.find(c.sain);
  ASSERT_NE(ou, std::string::npos);
  octets.replace(ou, c.sain.size(), c.hostile);
  donnees.ecrire(c.fichier, octets);
  const std::string stockAvant = lireFichier(donnees / "timbres.txt");
  const std::string tarifAvant = lireFichier(donnees / "lrapide.txt");

  for (const std::vector<std::string>& commande :
       {std::vector<std::string>{"stock"}, std::vector<std::string>{"stock", "--csv"},
        std::vector<std::string>{"solutions", "--poids", "20", "--diminuer"},
        std::vector<std::string>{"tarif", "--poids", "20"}}) {
    SCOPED_TRACE(commande.front());
    const ExecutionCli execution = Lancer(donnees, commande);
    EXPECT_FALSE(execution.plantage) << execution.erreurs;
    EXPECT_EQ(execution.erreurs.find("AddressSanitizer"), std::string::npos) << execution.erreurs;
    EXPECT_EQ(execution.erreurs.find("runtime error"), std::string::npos) << execution.erreurs;
    if (c.fichier == "timbres.txt" && commande.front() == "tarif") {
      EXPECT_EQ(execution.statut, 0) << "the price does not read the stock";
      continue;
    }
    EXPECT_EQ(execution.statut, 1) << execution.sortie;
    EXPECT_NE(execution.erreurs.find("Le fichier " + (donnees / c.fichier).string() + c.position),
              std::string::npos)
        << execution.erreurs;
    EXPECT_TRUE(execution.sortie.empty()) << execution.sortie;
  }
  EXPECT_EQ(lireFichier(donnees / "timbres.txt"), stockAvant);
  EXPECT_EQ(lireFichier(donnees / "lrapide.txt"), tarifAvant);
  EXPECT_FALSE(fs::exists(donnees / "journal.csv"));
}

INSTANTIATE_TEST_SUITE_P(Cellules, CellulesHostilesCli, ::testing::ValuesIn(CellulesHostiles()),
                         [](const ::testing::TestParamInfo<CelluleHostile>& info) {
                           return std::string(info.param.nom);
                         });

// Two rows of one stamp, one of them holding a quantity past every integer: the decrement that
// once overflowed is refused, the file left as it was.
TEST(QuantitesQuiDebordent, DiminutionRefuseeSansDebordement)
{
  DossierTemporaire donnees;
  donnees.copierDonneesLivrees();
  const std::string stock = "3.47\r\n\r\n99999999999999999999\r\n\r\n3.47\r\n\r\n10\r\n\r\n";
  donnees.ecrire("timbres.txt", stock);
  const ExecutionCli execution = Lancer(donnees, {"solutions", "--poids", "20", "--diminuer"});
  EXPECT_EQ(execution.statut, 1) << execution.sortie << execution.erreurs;
  EXPECT_NE(execution.erreurs.find("ligne 3 : la quantité « 99999999999999999999 » dépasse 99 999"),
            std::string::npos)
      << execution.erreurs;
  EXPECT_EQ(execution.erreurs.find("runtime error"), std::string::npos) << execution.erreurs;
  EXPECT_EQ(lireFichier(donnees / "timbres.txt"), stock);
}

std::string NomDuFichier(const ::testing::TestParamInfo<std::string>& info)
{
  std::string nom = info.param.substr(0, info.param.find('.'));
  return nom;
}

INSTANTIATE_TEST_SUITE_P(Fichiers, DonneesMalformees, ::testing::ValuesIn(FichiersDeDonnees()),
                         NomDuFichier);

} // namespace
} // namespace oblitrix
