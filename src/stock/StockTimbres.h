// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>

// The user's stamps: a heading row and 99 stamp rows of four text cells (euros, francs,
// quantity, permanent-validity label), with the value of the whole stock.
namespace oblitrix {

class StockTimbres
{
public:
  static constexpr int NombreLignes = 99; // stamp rows, numbered 1 to 99
  static constexpr int NombreColonnes = 4;

  static constexpr int ColonneEuros = 0;
  static constexpr int ColonneFrancs = 1;
  static constexpr int ColonneQuantite = 2;
  static constexpr int ColonnePermanente = 3;

  using Ligne = std::array<std::string, NombreColonnes>;

  StockTimbres();

  // Row 0 holds the headings; out-of-range cells read as empty and ignore writes.
  const std::string& cellule(int ligne, int colonne) const;
  void definirCellule(int ligne, int colonne, std::string texte);

  const Ligne& ligne(int ligne) const { return lignes_.at(static_cast<std::size_t>(ligne)); }
  void definirLigne(int ligne, Ligne contenu);

  bool ligneVide(int ligne) const;

  // A row marked "À garder" (collector stamps, a sheet kept for an occasion): held in stock and
  // counted in its value, but no search takes stamps from it. The mark belongs to the row and
  // goes with it when rows move; an emptied row loses it.
  bool aGarder(int ligne) const;
  void marquerAGarder(int ligne, bool garder);

  // The last stamp row that is not empty, 0 when the stock is empty.
  int derniereLigneRemplie() const;

  // A row whose cells break the stock's rules (ControleStock.h): shown as it stands, counted
  // nowhere, written back unchanged. Decided on the cells, so a row fixed by an edit is used.
  bool ligneRefusee(int ligne) const;

  // Euro value of one stamp of the row: euros plus francs converted, unrounded; 0 for a
  // refused row.
  double valeurUnitaire(int ligne) const;

  // Recomputes the value of the stock and its two texts, refused rows left out.
  void Calculertotal();
  const std::string& TotalEuros() const { return totalEuros_; }
  const std::string& TotalFrancs() const { return totalFrancs_; }

  // Empties every stamp row (the headings stay).
  void vider();

private:
  std::array<Ligne, NombreLignes + 1> lignes_;
  std::array<bool, NombreLignes + 1> aGarder_{};
  std::string totalEuros_;
  std::string totalFrancs_;
};

// Whether two stocks hold the same stamps, row by row, with the same quantities and marks: what
// was computed on one (a batch's plan) may be applied to the other.
bool MemesTimbres(const StockTimbres& a, const StockTimbres& b);

} // namespace oblitrix
