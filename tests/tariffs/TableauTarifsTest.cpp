#include <string>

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
