// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/StockAuHasard.h"

#include <array>
#include <cmath>

#include "base/Nombres.h"

namespace oblitrix::test {

namespace {

// Values a French drawer often holds, in cents.
constexpr std::array<int, 20> ValeursCourantes = {
    1, 2, 5, 10, 20, 50, 100, 116, 129, 143, 152, 196, 200, 225, 232, 300, 310, 400, 500, 1000};

} // namespace

StockTimbres StockAuHasard(std::mt19937& hasard, int lignes, int quantiteMaximum,
                           const std::vector<PermanentPossible>& permanents)
{
  const auto entre = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(hasard); };
  // Cents spread evenly on a logarithmic scale from premier to dernier.
  const auto logarithmique = [&](double premier, double dernier) {
    const double x =
        std::uniform_real_distribution<double>(std::log(premier), std::log(dernier + 1.0))(hasard);
    return std::min(static_cast<int>(std::floor(std::exp(x))), static_cast<int>(dernier));
  };
  const auto montant = [](int centimes) { return FormatDeuxDecimales(centimes / 100.0); };
  StockTimbres stock;
  for (int r = 1; r <= lignes && r <= StockTimbres::NombreLignes; ++r) {
    const std::string quantite = std::to_string(entre(1, quantiteMaximum));
    const int tirage = entre(0, 99);
    if (tirage < 10) {
      stock.definirLigne(r, {"", montant(logarithmique(10, 3000)), quantite, ""});
    } else if (tirage < 25 && !permanents.empty()) {
      const PermanentPossible& p =
          permanents[static_cast<std::size_t>(entre(0, static_cast<int>(permanents.size()) - 1))];
      stock.definirLigne(r, {FormatDeuxDecimales(p.valeur), "", quantite, p.libelle});
    } else if (tirage < 55) {
      const int i = entre(0, static_cast<int>(ValeursCourantes.size()) - 1);
      stock.definirLigne(
          r, {montant(ValeursCourantes[static_cast<std::size_t>(i)]), "", quantite, ""});
    } else if (tirage < 93) {
      stock.definirLigne(r, {montant(logarithmique(1, 2500)), "", quantite, ""});
    } else {
      stock.definirLigne(r, {montant(entre(1000, 5000)), "", quantite, ""});
    }
  }
  stock.Calculertotal();
  return stock;
}

} // namespace oblitrix::test
