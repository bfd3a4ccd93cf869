// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "solver/ListeSoluces.h"
#include "solver/Soluce.h"

namespace oblitrix {
namespace {

std::vector<ListeSoluces::Ligne> lignesDe(const ListeSoluces& liste)
{
  std::vector<ListeSoluces::Ligne> lignes;
  for (int r = 1; r < liste.nombreLignes(); ++r) {
    lignes.push_back(
        {liste.cellule(r, 0), liste.cellule(r, 1), liste.cellule(r, 2), liste.cellule(r, 3)});
  }
  return lignes;
}

TEST(TexteComposition, NombresSansZeroInutile)
{
  EXPECT_EQ(TexteComposition({{1, 0, 2}, {0.2, 0, 3}}), " 1 0 2 .2 0 3");
  EXPECT_EQ(TexteComposition({{0.58, 0, 1}}), " .58 0 1");
  EXPECT_EQ(TexteComposition({{0, 2.8, 4}}), " 0 2.8 4");
  EXPECT_EQ(TexteComposition({{1.5, 0, 12}}), " 1.5 0 12");
  EXPECT_EQ(TexteComposition({}), "");
  // A converted franc value keeps 15 significant digits at most.
  EXPECT_EQ(NombreComposition(1 / 6.55957), ".15244901723741");
  EXPECT_EQ(NombreComposition(-0.5), "-.5");
}

TEST(ListeSoluces, OrdreParNombrePuisValeurStable)
{
  ListeSoluces liste;
  liste.ajouterLigne({"1,40", "4", "2", " a"});
  liste.ajouterLigne({"1,40", "3", "2", " b"});
  liste.ajouterLigne({"1,60", "3", "1", " c"});
  liste.ajouterLigne({"10,00", "3", "1", " d"}); // numbers, not texts: 10 after 1,60
  liste.ajouterLigne({"1,40", "3", "1", " e"});  // equal to b in both keys: stays after it
  liste.ordonner();
  EXPECT_EQ(lignesDe(liste), (std::vector<ListeSoluces::Ligne>{{"1,40", "3", "2", " b"},
                                                               {"1,40", "3", "1", " e"},
                                                               {"1,60", "3", "1", " c"},
                                                               {"10,00", "3", "1", " d"},
                                                               {"1,40", "4", "2", " a"}}));
}

// Each row keeps the entries it was written from, stock rows included, whatever sort moves it.
TEST(ListeSoluces, LesEntreesSuiventLeurLigne)
{
  const std::vector<std::vector<LigneSoluce>> compositions = {
      {{0.5, 0, 4, 1}, {0.5, 0, 3, 2}},
      {{1, 0, 1, 3}, {0.2, 0, 3, 5}},
      {{0, 2.8, 2, 7}},
  };
  ListeSoluces liste;
  int nombre = 5;
  for (const auto& composition : compositions) {
    Soluce soluce;
    soluce.Valeur = 3.50;
    soluce.Nombre = nombre--;
    soluce.Categories = static_cast<int>(composition.size());
    soluce.composition = composition;
    liste.ajouter(soluce);
  }
  liste.ajouterLigne({"9,00", "1", "1", " 9 0 1"});
  const auto verifier = [&] {
    for (int r = 1; r < liste.nombreLignes(); ++r) {
      if (liste.cellule(r, 0) == "9,00") {
        EXPECT_TRUE(liste.composition(r).empty());
      } else {
        EXPECT_EQ(TexteComposition(liste.composition(r)), liste.cellule(r, 3)) << r;
        EXPECT_EQ(liste.composition(r).front().ligneStock == 7, liste.cellule(r, 1) == "3") << r;
      }
    }
  };
  liste.ordonner();
  verifier();
  liste.trierParColonne(1);
  verifier();
  liste.trierParColonne(1);
  verifier();
  EXPECT_TRUE(liste.composition(0).empty());
  EXPECT_TRUE(liste.composition(liste.nombreLignes()).empty());
}

TEST(ListeSoluces, DoublonsVoisinsSeulement)
{
  ListeSoluces liste;
  for (const char* c : {" a", " a", " b", " a", " a", " a"}) {
    liste.ajouterLigne({"1,00", "2", "1", c});
  }
  liste.retirerDoublonsVoisins();
  EXPECT_EQ(liste.nombreLignes(), 4);
  EXPECT_EQ(liste.cellule(3, 3), " a");
}

// Neighbours are compared as shown: numbers that differ but are written alike are doubles.
TEST(ListeSoluces, DoublonsVoisinsCommeAffiches)
{
  const auto soluce = [](double valeur, double euros, double francs, int nombre) {
    return Soluce{valeur, nombre, 1, {{euros, francs, nombre, 1}}};
  };
  ListeSoluces liste;
  liste.ajouter(soluce(0.6, 0.3, 0, 2));
  liste.ajouter(soluce(0.6000000000000001, 0.30000000000000004, 0, 2)); // same texts
  liste.ajouter(soluce(0.6, 0.3, 0, 2));
  liste.ajouter(soluce(0.62, 0.31, 0, 2));               // Valeur and composition differ
  liste.ajouter(soluce(0.62, 0.3100000000000001, 0, 2)); // same texts again
  liste.ajouter(soluce(0.62, 0, 2.03, 2));               // same Valeur, francs
  liste.ajouter(soluce(0.62, 0, 2.0300000000000002, 2)); // same texts
  liste.ajouter(soluce(0.62, 0, 2.031, 2));              // francs written differently
  liste.retirerDoublonsVoisins();
  const std::vector<ListeSoluces::Ligne> attendues = {
      {"0,60", "2", "1", " .3 0 2"},
      {"0,62", "2", "1", " .31 0 2"},
      {"0,62", "2", "1", " 0 2.03 2"},
      {"0,62", "2", "1", " 0 2.031 2"},
  };
  EXPECT_EQ(lignesDe(liste), attendues);
}

TEST(ListeSoluces, TriParColonneEtClesSuivantes)
{
  ListeSoluces liste;
  liste.ajouterLigne({"2,00", "2", "1", " 1 0 2"});
  liste.ajouterLigne({"1,40", "10", "2", " .7 0 2"});
  liste.ajouterLigne({"1,40", "3", "2", " .5 0 2 .2 0 2"});
  liste.ajouterLigne({"1,40", "3", "2", " 1 0 1 .2 0 2"});

  liste.trierParColonne(0); // Valeur, then Nombre, Catégories, composition; ascending
  EXPECT_EQ(liste.entete(0), "Valeur>");
  EXPECT_EQ(lignesDe(liste), (std::vector<ListeSoluces::Ligne>{{"1,40", "3", "2", " .5 0 2 .2 0 2"},
                                                               {"1,40", "3", "2", " 1 0 1 .2 0 2"},
                                                               {"1,40", "10", "2", " .7 0 2"},
                                                               {"2,00", "2", "1", " 1 0 2"}}));
  liste.trierParColonne(0);
  EXPECT_EQ(liste.entete(0), "Valeur<");
  EXPECT_EQ(liste.cellule(1, 0), "2,00");
  EXPECT_EQ(liste.cellule(2, 1), "10");
  EXPECT_EQ(liste.cellule(4, 3), " .5 0 2 .2 0 2");

  liste.trierParColonne(2);
  EXPECT_EQ(liste.entete(0), "Valeur");
  EXPECT_EQ(liste.entete(2), "Catégories>");
  EXPECT_EQ(liste.cellule(1, 2), "1");
}

TEST(ListeSoluces, TriSansSolutionIgnore)
{
  ListeSoluces liste;
  liste.trierParColonne(0);
  EXPECT_EQ(liste.entete(0), "Valeur");
}

TEST(ListeSoluces, CelluleLueCommeNombre)
{
  struct Cas
  {
    const char* texte;
    bool nombre;
  };
  for (const Cas& c : {Cas{"1,40", true}, Cas{"1.40", true}, Cas{"12", true}, Cas{"-0,15", true},
                       Cas{" 3 ", true}, Cas{"", false}, Cas{" 1 0 2", false}, Cas{"1,2,3", false},
                       Cas{".", false}, Cas{"12abc", false}}) {
    EXPECT_EQ(EstUnNombre(c.texte), c.nombre) << c.texte;
  }
}

} // namespace
} // namespace oblitrix
