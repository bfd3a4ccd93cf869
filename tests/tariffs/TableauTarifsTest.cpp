// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/DossierTemporaire.h"
#include "tariffs/TableauTarifs.h"
#include "tariffs/Tarifs.h"

namespace oblitrix {
namespace {

using test::DossierTemporaire;

TEST(TableauTarifs, ColonnesRetireesPuisRendues)
{
  TableauTarifs t(3, 4);
  t.fixerCellule(1, 3, "perdue");
  t.fixerCellule(2, 1, "gardée");
  t.redimensionner(3, 2);
  t.agrandir(3, 4);
  EXPECT_EQ(t.cellule(1, 3), "");
  EXPECT_EQ(t.cellule(2, 1), "gardée");

  t.redimensionner(1, 2);
  t.agrandir(4, 2);
  EXPECT_EQ(t.cellule(2, 1), "") << "une ligne retirée revient vide";
}

TEST(TableauTarifs, EgaliteSurLesCellulesVisibles)
{
  TableauTarifs large(2, 2);
  large.fixerCellule(1, 40, "x"); // widened cell by cell, its rows keep spare room
  large.redimensionner(2, 2);
  TableauTarifs etroit(2, 2);
  EXPECT_EQ(large, etroit);
  etroit.fixerCellule(0, 0, "y");
  EXPECT_FALSE(large == etroit);
}

// A table whose column 0 holds these limits from row 1 on, one empty row kept past them.
TableauTarifs tableauDeLimites(const std::vector<std::string>& limites)
{
  TableauTarifs t(static_cast<int>(limites.size()) + 2, 2);
  for (std::size_t i = 0; i < limites.size(); ++i) {
    t.fixerCellule(static_cast<int>(i) + 1, 0, limites[i]);
  }
  return t;
}

TEST(TableauTarifs, LigneDuPoids)
{
  struct Cas
  {
    std::vector<std::string> limites;
    double poids;
    int ligne;
  };
  const Cas cas[] = {
      {{"20", "50", "100", "250"}, 0.0, 1},
      {{"20", "50", "100", "250"}, 20.0, 1},
      {{"20", "50", "100", "250"}, 20.4, 2},
      {{"20", "50", "100", "250"}, 21.0, 2},
      {{"20", "50", "100", "250"}, 100.0, 3},
      {{"20", "50", "100", "250"}, 250.0, 4},
      {{"20,5", "50", "50", "250"}, 20.0, 1}, // 20,5 g counts as 20 g
      {{"20", "50", "50", "250"}, 50.0, 3},   // equal limits: the last of them
      {{"50", "20", "100"}, 30.0, 3},         // limits that go down: read from the last bracket
      {{"50", "20", "100"}, 10.0, 1},
      {{"50", "20", "100"}, 50.0, 3},
      {{"100", "20", "150", "30", "200"}, 50.0, 5},
      {{"20", "", "100"}, 50.0, 3}, // an empty limit reads as 0 g
  };
  for (const Cas& c : cas) {
    const TableauTarifs t = tableauDeLimites(c.limites);
    EXPECT_EQ(t.ligneDuPoids(c.poids, static_cast<int>(c.limites.size())), c.ligne)
        << c.limites.front() << "… " << c.poids << " g";
  }
}

TEST(TableauTarifs, LimitesReluesApresUneModification)
{
  TableauTarifs t = tableauDeLimites({"20", "50", "100"});
  EXPECT_EQ(t.ligneDuPoids(60.0, 3), 3);
  EXPECT_EQ(t.limitePoids(2), 50);
  t.fixerCellule(2, 0, "75");
  EXPECT_EQ(t.limitePoids(2), 75);
  EXPECT_EQ(t.ligneDuPoids(60.0, 3), 2);
  t.redimensionner(3, 2);
  EXPECT_EQ(t.limitePoids(3), 0);
  EXPECT_EQ(t.ligneDuPoids(60.0, 2), 2) << "la ligne retirée ne compte plus";
  EXPECT_EQ(t.ligneDuPoids(10.0, 2), 1);
}

TEST(TableauTarifs, PlafondDeCellules)
{
  TableauTarifs t;
  t.fixerCellule(0, TableauTarifs::LignesMaximum - 1, "large");
  t.fixerCellule(TableauTarifs::LignesMaximum - 1, 0, "trop loin");
  EXPECT_EQ(t.lignes(), 1);
  EXPECT_EQ(t.colonnes(), TableauTarifs::LignesMaximum);
  t.fixerCellule(31, 5, "dans le plafond");
  EXPECT_EQ(t.cellule(31, 5), "dans le plafond");
}

// A file of a first line 32767 cells wide, then 32767 rows: read up to a million cells, never
// the thousand million it asks for, which no memory holds.
TEST(TableauTarifs, FichierDemesureLuJusquAuPlafond)
{
  DossierTemporaire dossier;
  std::string contenu = "date\r\n" + std::string(TableauTarifs::LignesMaximum - 1, '\t') + "\r\n";
  for (int r = 1; r < TableauTarifs::LignesMaximum; ++r) {
    contenu += "1\t2\r\n";
  }
  dossier.ecrire("lrapide.txt", contenu);
  Tarifs tarifs;
  ASSERT_TRUE(tarifs.Lireletableau(tarifs.GrilleLettreR, dossier.chemin(), "lrapide"));
  const TableauTarifs& t = tarifs.GrilleLettreR;
  EXPECT_EQ(t.colonnes(), TableauTarifs::LignesMaximum);
  EXPECT_LE(static_cast<std::int64_t>(t.lignes()) * t.colonnes(), TableauTarifs::CellulesMaximum);
  EXPECT_EQ(t.cellule(1, 0), "1");
  EXPECT_EQ(t.cellule(1, 1), "2,00");
}

} // namespace
} // namespace oblitrix
