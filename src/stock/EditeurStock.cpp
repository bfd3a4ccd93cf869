// SPDX-License-Identifier: GPL-3.0-or-later
#include "stock/EditeurStock.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "base/Nombres.h"
#include "stock/StockTimbres.h"
#include "tariffs/CodesPermanents.h"

namespace oblitrix {

std::string TexteCommis(int colonne, std::string_view texte)
{
  if (colonne == StockTimbres::ColonneQuantite || colonne == StockTimbres::ColonnePermanente) {
    const double entier = ArrondiInferieur(ValeurNumerique(texte));
    return entier == 0.0 ? std::string() : TexteDecimal(entier);
  }
  std::string avecPoint(texte);
  std::replace(avecPoint.begin(), avecPoint.end(), ',', '.');
  const double valeur = ValeurNumerique(avecPoint);
  return valeur == 0.0 ? std::string() : FormatDeuxDecimales(valeur);
}

bool CaractereAccepte(char c)
{
  // The comma too: the grid shows every amount with one, and the commit reads it as a point.
  return c == '\b' || c == '-' || c == '.' || c == ',' || c == '/' || (c >= '0' && c <= '9') ||
         (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

EditeurStock::EditeurStock(StockTimbres& stock, const Tarifs& tarifs)
    : stock_(stock), tarifs_(tarifs)
{
}

void EditeurStock::Cliquer(int ligne, int colonne)
{
  ChangerCellule(ligne, colonne);
  ouvrir();
}

void EditeurStock::ChangerCellule(int ligne, int colonne)
{
  GrilleTimbresSaveEdits();
  ligne_ = std::clamp(ligne, 0, StockTimbres::NombreLignes);
  colonne_ = std::clamp(colonne, 0, StockTimbres::NombreColonnes - 1);
}

void EditeurStock::ouvrir()
{
  if (ligne_ < 1) {
    return;
  }
  if (colonne_ == StockTimbres::ColonnePermanente) {
    texteListe_ = stock_.cellule(ligne_, colonne_);
    edition_ = EditionStock::Liste;
    toutSelectionne_ = true;
    focus_ = "ComboDataEntry";
    return;
  }
  ouvrirTexte(stock_.cellule(ligne_, colonne_), true);
}

void EditeurStock::ouvrirTexte(std::string texte, bool toutSelectionne)
{
  texte_ = std::move(texte);
  // The field holds at most TailleMaximum characters, counted as characters, not bytes.
  int caracteres = 0;
  for (std::size_t i = 0; i < texte_.size(); ++i) {
    if ((static_cast<unsigned char>(texte_[i]) & 0xC0) != 0x80 && ++caracteres > TailleMaximum) {
      texte_.resize(i);
      break;
    }
  }
  edition_ = EditionStock::Texte;
  toutSelectionne_ = toutSelectionne;
  focus_ = "TxtDataEntry";
}

void EditeurStock::ToucheGrille(char caractere)
{
  if (ligne_ < 1) {
    return;
  }
  if (caractere != '\b' && CaractereAccepte(caractere)) {
    ouvrirTexte(std::string(1, caractere), false);
  } else {
    ouvrirTexte(stock_.cellule(ligne_, colonne_), false);
  }
}

bool EditeurStock::ToucheTexte(char caractere)
{
  if (caractere == '\r') {
    GrilleTimbresSaveEdits();
    return false;
  }
  return CaractereAccepte(caractere);
}

bool EditeurStock::ToucheFleche(Fleche fleche, int positionCurseur)
{
  if (edition_ != EditionStock::Texte) {
    return false;
  }
  int ligne = ligne_;
  int colonne = colonne_;
  switch (fleche) {
  case Fleche::Haut:
    if (ligne_ <= 1) {
      return false;
    }
    --ligne;
    break;
  case Fleche::Bas:
    if (ligne_ >= StockTimbres::NombreLignes) {
      return false;
    }
    ++ligne;
    break;
  case Fleche::Gauche:
    if (colonne_ <= 0 || positionCurseur > 0) {
      return false;
    }
    --colonne;
    break;
  case Fleche::Droite:
    if (colonne_ >= StockTimbres::NombreColonnes - 1 ||
        positionCurseur < static_cast<int>(texte_.size())) {
      return false;
    }
    ++colonne;
    break;
  }
  ChangerCellule(ligne, colonne);
  ouvrir();
  return true;
}

bool EditeurStock::GrilleTimbresSaveEdits()
{
  if (edition_ == EditionStock::Fermee) {
    return false;
  }
  if (edition_ == EditionStock::Texte) {
    std::string texte = TexteCommis(colonne_, texte_);
    if (!texte.empty() && colonne_ == StockTimbres::ColonneEuros) {
      stock_.definirCellule(ligne_, StockTimbres::ColonneFrancs, {});
    } else if (!texte.empty() && colonne_ == StockTimbres::ColonneFrancs) {
      stock_.definirCellule(ligne_, StockTimbres::ColonneEuros, {});
    }
    stock_.definirCellule(ligne_, colonne_, std::move(texte));
  } else {
    stock_.definirCellule(ligne_, colonne_, texteListe_);
    const std::string code = CodeDuLibelle(texteListe_);
    // A text that is no label has no value to give: the euro cell keeps the user's own.
    if (colonne_ == StockTimbres::ColonnePermanente && !code.empty()) {
      stock_.definirCellule(ligne_, StockTimbres::ColonneEuros,
                            FormatDeuxDecimales(ValeurDuCode(code, tarifs_, avertissements_)));
    }
  }
  edition_ = EditionStock::Fermee;
  toutSelectionne_ = false;
  focus_ = "GrilleTimbres";
  stock_.Calculertotal();
  return true;
}

bool EditeurStock::AnnulerEdition()
{
  if (edition_ == EditionStock::Fermee) {
    return false;
  }
  edition_ = EditionStock::Fermee;
  toutSelectionne_ = false;
  focus_ = "GrilleTimbres";
  return true;
}

void EditeurStock::Trier(int colonne)
{
  if (colonne < 0 || colonne >= StockTimbres::NombreColonnes) {
    return;
  }
  // A row's "À garder" mark goes with it.
  std::vector<std::pair<StockTimbres::Ligne, bool>> lignes;
  for (int r = 1; r <= StockTimbres::NombreLignes; ++r) {
    lignes.emplace_back(stock_.ligne(r), stock_.aGarder(r));
  }
  const auto c = static_cast<std::size_t>(colonne);
  std::stable_sort(lignes.begin(), lignes.end(), [c](const auto& a, const auto& b) {
    return ValeurNumerique(a.first[c]) > ValeurNumerique(b.first[c]);
  });
  for (int r = 1; r <= StockTimbres::NombreLignes; ++r) {
    auto& [ligne, garder] = lignes[static_cast<std::size_t>(r - 1)];
    stock_.definirLigne(r, std::move(ligne));
    stock_.marquerAGarder(r, garder);
  }
}

} // namespace oblitrix
