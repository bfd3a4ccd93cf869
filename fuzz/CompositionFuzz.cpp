// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/FichierTexte.h"
#include "base/Nombres.h"
#include "solver/Solveur.h"
#include "stock/StockTimbres.h"
#include "tariffs/Affranchissement.h"
#include "tariffs/Destinations.h"
#include "tariffs/Plateforme.h"
#include "tariffs/Tarifs.h"

using namespace oblitrix;

// The first line is the price, every further line one stock cell, row after row. Every solution
// found is written as a composition text and read back into the detail shown: the detail then
// pays the solution's total, to the rounding of its two-decimal cells.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
  if (taille == 0) {
    return 0;
  }
  const bool exhaustive = (donnees[0] & 1) != 0;
  const std::vector<std::string> lignes =
      DecouperLignes(std::string_view(reinterpret_cast<const char*>(donnees) + 1, taille - 1));
  if (lignes.empty()) {
    return 0;
  }
  const double prix = std::clamp(ValeurNumerique(lignes.front()), 0.0, 1000.0);

  StockTimbres stock;
  for (std::size_t i = 1; i < lignes.size(); ++i) {
    const int r = 1 + static_cast<int>((i - 1) / StockTimbres::NombreColonnes);
    const int c = static_cast<int>((i - 1) % StockTimbres::NombreColonnes);
    if (r > StockTimbres::NombreLignes) {
      break;
    }
    stock.definirCellule(r, c, lignes[i]);
  }

  // A row holding both euros and francs enters a composition by its francs alone, as the
  // editor never leaves both filled: the sum is then not the detail's to match.
  bool mixte = false;
  for (int r = 1; r <= StockTimbres::NombreLignes; ++r) {
    mixte = mixte || (ValeurNumerique(stock.cellule(r, StockTimbres::ColonneEuros)) != 0.0 &&
                      ValeurNumerique(stock.cellule(r, StockTimbres::ColonneFrancs)) != 0.0);
  }

  Tarifs tarifs;
  Destinations destinations;
  PlateformeMuette plateforme;
  Affranchissement affranchissement(tarifs, destinations, plateforme);
  Solveur solveur(affranchissement, stock, plateforme);
  solveur.recherche().definirGraine(1);
  solveur.FixerRechercheExhaustive(exhaustive, 4);
  solveur.optimiser(prix);

  const ListeSoluces& liste = solveur.liste();
  for (int l = 1; l < liste.nombreLignes(); ++l) {
    solveur.ClicListe(l, 0);
    const double valeur = ValeurNumerique(liste.cellule(l, ListeSoluces::ColonneValeur));
    const DetailSoluce& detail = solveur.detail();
    double paye = 0.0;
    double timbres = 0.0;
    bool mesurable = true;
    for (int d = 1; d < detail.nombreLignes(); ++d) {
      const double euros = ValeurNumerique(detail.cellule(d, 0));
      const double francs = ValeurNumerique(detail.cellule(d, 1));
      const double nombre = ValeurNumerique(detail.cellule(d, 2));
      if (!std::isfinite(euros) || !std::isfinite(francs) || !std::isfinite(nombre)) {
        std::abort();
      }
      mesurable =
          mesurable && std::fabs(euros) < 1e6 && std::fabs(francs) < 1e6 && std::fabs(nombre) < 1e6;
      paye += (euros + francs / FrancsParEuro) * nombre;
      timbres += std::fabs(nombre);
    }
    if (!mixte && mesurable && std::fabs(valeur) < 1e6 &&
        std::fabs(paye - valeur) > 0.0051 * (timbres + 1) * 2) {
      std::abort();
    }
  }
  // A decrement the stock no longer pays is refused and changes nothing: both are fine here.
  (void)solveur.DiminuerLeStock();
  stock.Calculertotal();
  if (!std::isfinite(ValeurNumerique(stock.TotalEuros()))) {
    std::abort();
  }
  return 0;
}
