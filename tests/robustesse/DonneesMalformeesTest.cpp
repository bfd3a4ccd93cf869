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

std::string NomDuFichier(const ::testing::TestParamInfo<std::string>& info)
{
  std::string nom = info.param.substr(0, info.param.find('.'));
  return nom;
}

INSTANTIATE_TEST_SUITE_P(Fichiers, DonneesMalformees, ::testing::ValuesIn(FichiersDeDonnees()),
                         NomDuFichier);

} // namespace
} // namespace oblitrix
