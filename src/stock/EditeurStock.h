// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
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

// What a text committed in column 0 to 3 becomes, or why the cell refuses it. Only what a
// stamp can be is taken (BornesTimbre): in the value columns an amount of 0,01 to 999,99 with
// at most two decimals, written with two ("0,50"); in the quantity column a whole number of 0
// to 99 999; in the label column a permanent-validity label, completed from its beginning
// (LibelleComplete). An empty text, or 0, empties the cell.
Resultat<std::string> TexteCommis(int colonne, std::string_view texte);

// The permanent-validity label a typed text stands for: a complete label as typed; else the
// one label whose beginning it is, whatever the case and accents ("20g eco" gives
// "20g economique"). Empty text gives empty. A text that begins no label, or several of them,
// is refused with a message that says which labels there are.
Resultat<std::string> LibelleComplete(std::string_view texte);

// A refused commit: the cell kept what it held, and why. numero counts the refusals from 1,
// so that a view shows each one once.
struct RefusSaisie
{
  int numero = 0;
  int ligne = 0;
  int colonne = 0;
  std::string texte;
  std::string message;
};

// The characters the text field accepts: backspace, "-", ".", ",", "/", digits and ASCII letters.
bool CaractereAccepte(char caractere);

class EditeurStock
{
public:
  static constexpr int TailleMaximum = 10; // characters of TxtDataEntry
  // The help beside the grid (Label25).
  static constexpr std::string_view TexteAide =
      "Pour les timbres à validité permanente, n'utilisez pas la colonne des valeurs mais la "
      "liste déroulante de la quatrième colonne. La valeur sera automatiquement renseignée, et "
      "évoluera en cas de modifications des tarifs.";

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
  // was open. A text the cell refuses closes the edit all the same, the cell unchanged, and
  // leaves its refusal in refus() for the window to show.
  bool GrilleTimbresSaveEdits();

  // Escape: the open edit closes, its field goes back to the cell's text and the cell, the row
  // and the stock's value keep what they held. False when nothing was open.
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
  // The last commit's refusal, until the next commit or Escape: the window marks the cell and
  // shows the message.
  const std::optional<RefusSaisie>& refus() const { return refus_; }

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
  std::optional<RefusSaisie> refus_;
  int nombreRefus_ = 0;
};

} // namespace oblitrix
