// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Resultat.h"
#include "printing/TableauImprimable.h"

#include <cstdint>
#include <optional>
#include <string>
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

// Where a text stands: its top-left corner, or for a right-aligned text its top-right corner.
enum class Alignement { Gauche, Droite };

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

// The printer's page and the height of a line of text in the report font, in one unit
// (twips on the printer, but any unit works: the result comes back in the same one).
struct FormatPage
{
  double largeurPage = 0;
  double hauteurPage = 0;
  double hauteurTexte = 0;
};

// The ruled report of a table: a one-line title on the first page, then one band per row,
// ruled above and below, column edges stretched from the on-screen widths over 90 % of the
// page, and as many pages as the rows need. Pure geometry; a printer backend draws it.
class MiseEnPage
{
public:
  // Lays out rows premiere to derniere (both included) of the table; without derniere, up to
  // the table's last row. The range is kept within the table's rows.
  static Resultat<MiseEnPage> Calculer(const TableauImprimable& tableau, const std::string& titre,
                                       const FormatPage& format, std::int32_t premiere = 0,
                                       std::optional<std::int32_t> derniere = std::nullopt);

  double largeurUtile() const { return largeur_; }
  double hauteurUtile() const { return hauteur_; }
  double hauteurTexte() const { return h_; }
  // One band: the text height plus W/100 of air.
  double hauteurBande() const { return h_ + largeur_ / 100; }
  // Texts stand this far right of their column's edge and below their band's top rule.
  double retrait() const { return largeur_ / 200; }
  // x(0) … x(n): left edge of every column, then the right edge of the last (W).
  const std::vector<double>& bords() const { return bords_; }
  const std::vector<PageImprimee>& pages() const { return pages_; }

private:
  double largeur_ = 0;
  double hauteur_ = 0;
  double h_ = 0;
  std::vector<double> bords_;
  std::vector<PageImprimee> pages_;
};

} // namespace oblitrix
