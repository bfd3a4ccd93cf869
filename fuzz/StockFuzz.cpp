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

// Any "timbres.txt" reads without fault into a stock of finite value; what the program then
// writes, it reads back and writes again identically.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
  const std::string_view octets(reinterpret_cast<const char*>(donnees), taille);
  const auto chemin = fuzz::EcrireFichierFuzz(NomFichierStock, octets);

  StockTimbres stock;
  Avertissements avertissements;
  if (!LireLeStock(stock, chemin, fuzz::TarifsLivres(), avertissements)) {
    std::abort();
  }
  stock.Calculertotal();
  for (int r = 1; r <= StockTimbres::NombreLignes; ++r) {
    if (!std::isfinite(stock.valeurUnitaire(r))) {
      std::abort();
    }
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
