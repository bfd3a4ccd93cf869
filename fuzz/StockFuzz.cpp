// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "DossierFuzz.h"
#include "TarifsLivres.h"
#include "base/FichierTexte.h"
#include "base/Nombres.h"
#include "stock/BornesTimbre.h"
#include "stock/FichierStock.h"
#include "stock/StockTimbres.h"
#include "tariffs/Tarifs.h"

using namespace oblitrix;

namespace {

std::string SauverEtLire(const StockTimbres& stock, std::string_view nom)
{
  const auto chemin = fuzz::DossierFuzz() / nom;
  if (!SauverLeStock(stock, chemin)) {
    std::abort();
  }
  const auto octets = LireOctets(chemin);
  if (!octets) {
    std::abort();
  }
  return *octets;
}

} // namespace

// Any "timbres.txt" reads without fault into a stock whose rows in use hold values and
// quantities within their bounds, the others refused; what the program then writes, it reads
// back and writes again identically, refused rows as they were.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
  const std::string_view octets(reinterpret_cast<const char*>(donnees), taille);
  const auto chemin = fuzz::EcrireFichierFuzz(NomFichierStock, octets);

  StockTimbres stock;
  Avertissements avertissements;
  Avertissements refus;
  if (!LireLeStock(stock, chemin, fuzz::TarifsLivres(), avertissements, nullptr, &refus)) {
    if (octets.size() <= TailleMaximumDonnees / 2) {
      std::abort(); // only a file that would grow past the bound once written is refused
    }
    return 0;
  }
  stock.Calculertotal();
  std::size_t refusees = 0;
  for (int r = 1; r <= StockTimbres::NombreLignes; ++r) {
    if (stock.ligneRefusee(r)) {
      ++refusees;
      continue;
    }
    const double valeur = stock.valeurUnitaire(r);
    const double quantite = ValeurNumerique(stock.cellule(r, StockTimbres::ColonneQuantite));
    if (!std::isfinite(valeur) || valeur < 0.0 ||
        valeur > BornesTimbre::ValeurMaximum * (1.0 + 1.0 / FrancsParEuro) || quantite < 0.0 ||
        quantite > static_cast<double>(BornesTimbre::QuantiteMaximum)) {
      std::abort();
    }
  }
  if (refusees != refus.size()) {
    std::abort(); // each refused row is named once
  }

  const std::string premier = SauverEtLire(stock, "premier.txt");
  StockTimbres relu;
  Avertissements autres;
  if (!LireLeStock(relu, fuzz::DossierFuzz() / "premier.txt", fuzz::TarifsLivres(), autres)) {
    std::abort();
  }
  if (SauverEtLire(relu, "second.txt") != premier) {
    std::abort();
  }
  return 0;
}
