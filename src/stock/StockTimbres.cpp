// SPDX-License-Identifier: GPL-3.0-or-later
#include "stock/StockTimbres.h"

#include "base/Nombres.h"
#include "stock/ControleStock.h"

namespace oblitrix {

namespace {

const std::string texteVide;

bool celluleValide(int ligne, int colonne)
{
  return ligne >= 0 && ligne <= StockTimbres::NombreLignes && colonne >= 0 &&
         colonne < StockTimbres::NombreColonnes;
}

} // namespace

StockTimbres::StockTimbres()
{
  lignes_[0] = {"€", "F", "Qtté", "Valeur permanente"};
  Calculertotal();
}

const std::string& StockTimbres::cellule(int ligne, int colonne) const
{
  if (!celluleValide(ligne, colonne)) {
    return texteVide;
  }
  return lignes_[static_cast<std::size_t>(ligne)][static_cast<std::size_t>(colonne)];
}

void StockTimbres::definirCellule(int ligne, int colonne, std::string texte)
{
  if (celluleValide(ligne, colonne)) {
    lignes_[static_cast<std::size_t>(ligne)][static_cast<std::size_t>(colonne)] = std::move(texte);
    marquerAGarder(ligne, aGarder(ligne));
  }
}

void StockTimbres::definirLigne(int ligne, Ligne contenu)
{
  if (ligne >= 1 && ligne <= NombreLignes) {
    lignes_[static_cast<std::size_t>(ligne)] = std::move(contenu);
    marquerAGarder(ligne, aGarder(ligne));
  }
}

bool StockTimbres::ligneVide(int ligne) const
{
  for (int c = 0; c < NombreColonnes; ++c) {
    if (!cellule(ligne, c).empty()) {
      return false;
    }
  }
  return true;
}

bool StockTimbres::aGarder(int ligne) const
{
  return ligne >= 1 && ligne <= NombreLignes && aGarder_[static_cast<std::size_t>(ligne)];
}

void StockTimbres::marquerAGarder(int ligne, bool garder)
{
  if (ligne >= 1 && ligne <= NombreLignes) {
    aGarder_[static_cast<std::size_t>(ligne)] = garder && !ligneVide(ligne);
  }
}

int StockTimbres::derniereLigneRemplie() const
{
  for (int r = NombreLignes; r >= 1; --r) {
    if (!ligneVide(r)) {
      return r;
    }
  }
  return 0;
}

bool StockTimbres::ligneRefusee(int ligne) const
{
  return ligne >= 1 && ligne <= NombreLignes && RefusDeLaLigne(this->ligne(ligne)).has_value();
}

double StockTimbres::valeurUnitaire(int ligne) const
{
  if (ligneRefusee(ligne)) {
    return 0.0;
  }
  return ValeurNumerique(cellule(ligne, ColonneEuros)) +
         ValeurNumerique(cellule(ligne, ColonneFrancs)) / FrancsParEuro;
}

void StockTimbres::Calculertotal()
{
  double total = 0.0;
  for (int r = 1; r <= NombreLignes; ++r) {
    if (!ligneRefusee(r)) {
      total += valeurUnitaire(r) * ValeurNumerique(cellule(r, ColonneQuantite));
    }
  }
  totalEuros_ = FormatDeuxDecimales(total);
  totalFrancs_ = FormatDeuxDecimales(total * FrancsParEuro);
}

void StockTimbres::vider()
{
  for (int r = 1; r <= NombreLignes; ++r) {
    lignes_[static_cast<std::size_t>(r)] = Ligne{};
    aGarder_[static_cast<std::size_t>(r)] = false;
  }
}

bool MemesTimbres(const StockTimbres& a, const StockTimbres& b)
{
  for (int r = 1; r <= StockTimbres::NombreLignes; ++r) {
    if (a.ligne(r) != b.ligne(r) || a.aGarder(r) != b.aGarder(r)) {
      return false;
    }
  }
  return true;
}

} // namespace oblitrix
