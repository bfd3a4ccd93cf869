// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "base/Resultat.h"

// The in-place editor of the stock grid: a text field or, in the label column, a choice list
// opened over the current cell, and the rules that clean a committed text.
namespace oblitrix {

class StockTimbres;
class Tarifs;

enum class EditionStock {
  Fermee,
  Texte, // TxtDataEntry over the current cell
  Liste, // ComboDataEntry over a cell of the label column
};

enum class Fleche {
  Haut,
  Bas,
  Gauche,
  Droite,
};

// What a text committed through the text field becomes in column 0 to 3: a value with two
// decimals (empty for 0), or a whole number rounded down (empty for 0).
std::string TexteCommis(int colonne, std::string_view texte);

// The characters the text field accepts: backspace, "-", ".", ",", "/", digits and ASCII letters.
bool CaractereAccepte(char caractere);

class EditeurStock
{
public:
  static constexpr int TailleMaximum = 10; // characters of TxtDataEntry

  // Both must outlive the editor; the tariffs give the value of a chosen label.
  EditeurStock(StockTimbres& stock, const Tarifs& tarifs);

  // Click on a cell: the open edit goes to its own cell first, then the clicked cell becomes
  // current and the editor opens on it (not on the heading row).
  void Cliquer(int ligne, int colonne);

  // The grid's current cell changes (LeaveCell): the open edit is committed first.
  void ChangerCellule(int ligne, int colonne);

  // A key typed while the grid has the focus: opens the text field, even in the label column,
  // holding that character when it is one the field accepts, else the cell's text.
  void ToucheGrille(char caractere);

  // A key typed in the text field: true when the field keeps it; Enter commits.
  bool ToucheTexte(char caractere);

  // An arrow key in the text field, with the caret's position in it: true when the editor
  // moved to the next cell (the key then does nothing else).
  bool ToucheFleche(Fleche fleche, int positionCurseur);

  // The view tells what the user typed or chose.
  void ChangerTexte(std::string texte) { texte_ = std::move(texte); }
  void ChangerTexteListe(std::string texte) { texteListe_ = std::move(texte); }

  // Commits the open edit into its cell and recomputes the stock's value. False when nothing
  // was open.
  bool GrilleTimbresSaveEdits();

  // Escape: the open edit closes and its cell keeps what it held. False when nothing was open.
  bool AnnulerEdition();

  // Double-click: the stamp rows reordered by the number of the column, greatest first; a cell
  // without number ranks as 0 and rows of equal number keep their order.
  void Trier(int colonne);

  // --- state a view shows ---
  EditionStock edition() const { return edition_; }
  int ligneCourante() const { return ligne_; }
  int colonneCourante() const { return colonne_; }
  const std::string& texte() const { return texte_; }           // TxtDataEntry
  const std::string& texteListe() const { return texteListe_; } // ComboDataEntry
  // On opening the whole text is selected; after a typed character the caret follows it.
  bool toutSelectionne() const { return toutSelectionne_; }
  // The control that should have the keyboard focus ("GrilleTimbres", "TxtDataEntry",
  // "ComboDataEntry").
  const std::string& focus() const { return focus_; }
  // "Code erreur …" messages met while valuing a label, for the window to show.
  Avertissements& avertissements() { return avertissements_; }

private:
  void ouvrir();
  void ouvrirTexte(std::string texte, bool toutSelectionne);

  StockTimbres& stock_;
  const Tarifs& tarifs_;
  EditionStock edition_ = EditionStock::Fermee;
  int ligne_ = 1;
  int colonne_ = 0;
  std::string texte_;
  std::string texteListe_;
  bool toutSelectionne_ = false;
  std::string focus_ = "GrilleTimbres";
  Avertissements avertissements_;
};

} // namespace oblitrix
