// SPDX-License-Identifier: GPL-3.0-or-later
// Prints every solution row, greedy and exact, for a series of random stocks and prices drawn
// from a fixed seed: two builds of the solver give the same output when their searches agree.
// Usage: oblitrix_lister_solutions [number of stocks]
#include "solver/ListeSoluces.h"
#include "solver/Recherche.h"
#include "solver/RechercheExhaustive.h"
#include "stock/StockTimbres.h"

#include <charconv>
#include <cstdio>
#include <random>
#include <string>

namespace {

using namespace oblitrix;

// A double's exact bits, so that two outputs differ as soon as one value does.
std::string exact(double valeur)
{
  char tampon[64];
  const auto fin =
      std::to_chars(tampon, tampon + sizeof tampon, valeur, std::chars_format::hex).ptr;
  return std::string(tampon, fin);
}

std::string centimes(long long c, char separateur)
{
  std::string texte = std::to_string(c / 100);
  texte += separateur;
  const long long reste = c % 100;
  texte += static_cast<char>('0' + reste / 10);
  texte += static_cast<char>('0' + reste % 10);
  return texte;
}

void imprimer(const ListeSoluces& liste)
{
  for (int l = 1; l < liste.nombreLignes(); ++l) {
    std::string ligne;
    for (int c = 0; c < ListeSoluces::NombreColonnes; ++c) {
      ligne += liste.cellule(l, c);
      ligne += '|';
    }
    for (const LigneSoluce& e : liste.composition(l)) {
      ligne += ' ' + exact(e.euros) + ',' + exact(e.francs) + ',' + std::to_string(e.nombre) + ',' +
               std::to_string(e.ligneStock);
    }
    std::puts(ligne.c_str());
  }
}

} // namespace

int main(int argc, char** argv)
{
  int nombre = 10000;
  if (argc > 1) {
    std::from_chars(argv[1], argv[1] + std::char_traits<char>::length(argv[1]), nombre);
  }
  std::mt19937 hasard(20261215);
  const auto entre = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(hasard); };
  Recherche recherche(std::uint32_t{7});
  RechercheExhaustive exacte;
  for (int essai = 0; essai < nombre; ++essai) {
    StockTimbres stock;
    const int lignes = entre(0, 4) == 0 ? 99 : entre(1, 30);
    const int plafond = entre(0, 2) == 0 ? 1000 : (entre(0, 1) ? 300 : 50);
    for (int r = 1; r <= lignes; ++r) {
      std::string euros;
      std::string francs;
      const int sorte = entre(0, 9);
      if (sorte == 0) {
        francs = centimes(entre(1, 2000), entre(0, 1) ? '.' : ',');
      } else if (sorte == 1) {
        // Duplicated values across rows.
        euros = centimes(entre(1, 10) * 10, ',');
      } else if (sorte != 2) {
        euros = centimes(entre(1, plafond), entre(0, 1) ? '.' : ',');
      }
      const std::string quantite = std::to_string(entre(-1, 8) * (entre(0, 3) == 0 ? 7 : 1));
      const std::string permanente = entre(0, 5) == 0 ? "V" : "";
      stock.definirLigne(r, {euros, francs, quantite, permanente});
    }
    const long long prix = entre(0, 3) == 0 ? entre(1, 6000) : entre(1, 500);
    const double Prix = static_cast<double>(prix) / 100.0;
    ListeSoluces liste;
    recherche.methode2(Prix, stock, liste);
    if (liste.contientSolution()) {
      liste.ordonner();
    }
    std::printf("# %d glouton %s\n", essai, exact(Prix).c_str());
    imprimer(liste);
    if (essai % 10 == 0 && prix <= 3000) {
      const bool tenu = exacte.rechercher(Prix, stock, entre(1, 20), liste);
      std::printf("# %d exact %d\n", essai, tenu ? 1 : 0);
      imprimer(liste);
    }
  }
  return 0;
}
