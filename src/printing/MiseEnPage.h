// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Resultat.h"
#include "printing/TableauImprimable.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace oblitrix {

// A straight line from (x1, y1) to (x2, y2).
struct Trait
{
  double x1 = 0;
  double y1 = 0;
  double x2 = 0;
  double y2 = 0;
};

// One line of text: x is its left edge, right edge or middle as its alignment says; y its top.
struct TexteAImprimer
{
  double x = 0;
  double y = 0;
  std::string texte;
  Alignement alignement = Alignement::Gauche;
};

// What one sheet receives, in the units of the page size given.
struct PageImprimee
{
  std::vector<Trait> traits;
  std::vector<TexteAImprimer> textes;
};

// The printer's sheet (in portrait, its long side down), the height of a line of text in the
// report font and the width of a text in it, all in one unit (twips on the printer, but any
// unit works: the result comes back in the same one). Without largeurTexte a character counts
// half a line height.
struct FormatPage
{
  double largeurPage = 0;
  double hauteurPage = 0;
  double hauteurTexte = 0;
  std::function<double(std::string_view)> largeurTexte;
};

// How the sheet is turned.
enum class Orientation {
  Automatique, // portrait, or landscape when the table is too wide for portrait
  TelleQuelle, // the sheet as given, whichever way it stands
};

// The ruled report of a table: a title line (page number at its right end) and the lines
// before the table on the first page; then one band per row, ruled above and below, between
// vertical rules; the lines after the table at its end. Every column is as wide as its texts
// need, the headings wrapped on two lines, the long cells wrapped at their blanks (cut inside a
// word only when a word alone is wider than the page allows), the columns stretched over 90 %
// of the sheet's width; a table too wide for portrait turns the sheet. No text stands outside
// its cell, no band outside the page: a row goes whole to the next page, where the heading row
// comes again. Pure geometry; a printer backend draws it.
class MiseEnPage
{
public:
  // Lays out rows premiere to derniere (both included) of the table; without derniere, up to
  // the table's last row. The range is kept within the table's rows.
  static Resultat<MiseEnPage> Calculer(const TableauImprimable& tableau, const std::string& titre,
                                       const FormatPage& format, std::int32_t premiere = 0,
                                       std::optional<std::int32_t> derniere = std::nullopt,
                                       Orientation orientation = Orientation::Automatique);

  // Whether the sheet turns: the layout then stands on the sheet as given turned a quarter,
  // its width the given height.
  bool paysage() const { return paysage_; }
  double largeurUtile() const { return largeur_; }
  double hauteurUtile() const { return hauteur_; }
  double hauteurTexte() const { return h_; }
  // Texts stand this far from their column's edges and below their band's top rule.
  double retrait() const { return retrait_; }
  // x(0) … x(n): left edge of every column, then the right edge of the last (W). A hidden
  // column has its left edge on the next one's.
  const std::vector<double>& bords() const { return bords_; }
  const std::vector<PageImprimee>& pages() const { return pages_; }

private:
  bool paysage_ = false;
  double largeur_ = 0;
  double hauteur_ = 0;
  double h_ = 0;
  double retrait_ = 0;
  std::vector<double> bords_;
  std::vector<PageImprimee> pages_;
};

// The lines a text takes in a room of this width: cut at its blanks and line feeds, a word
// wider than the room cut between its characters. At least one line (empty for no text).
std::vector<std::string> LignesDansLaLargeur(std::string_view texte, double largeur,
                                             const std::function<double(std::string_view)>& mesure);

} // namespace oblitrix
