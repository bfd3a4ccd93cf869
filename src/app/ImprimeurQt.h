// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/Imprimeur.h"
#include "printing/MiseEnPage.h"

#include <optional>

class QPrinter;

namespace oblitrix {

// The ruled reports drawn with QPainter on Qt's printers: each page a print job of its own on a
// printer, one file of several pages for a PDF.
class ImprimeurQt final : public Imprimeur
{
public:
  bool imprimantePresente() const override;
  Statut imprimer(const TableauImprimable& tableau, const QString& titre,
                  std::int32_t derniere) override;
  Statut enregistrerPdf(const QString& chemin, const TableauImprimable& tableau,
                        const QString& titre, std::int32_t derniere) override;

  // Prints rows premiere to derniere of the table under the title on a printer already set up,
  // as one file or one print job of as many pages as the report needs, the sheet turned when
  // the table is too wide for portrait. A printer that cannot start or finish a page comes
  // back with the reason.
  static Statut ImprimerGrille(QPrinter& imprimante, const TableauImprimable& tableau,
                               const QString& titre, std::int32_t premiere = 0,
                               std::optional<std::int32_t> derniere = std::nullopt);

  // Turns the printer's sheet and sets its margins as the report needs, and lays it out: what
  // ImprimerGrille draws, for a look at it before.
  static Resultat<MiseEnPage> Preparer(QPrinter& imprimante, const TableauImprimable& tableau,
                                       const QString& titre, std::int32_t premiere = 0,
                                       std::optional<std::int32_t> derniere = std::nullopt);

  // The page size, text height and text widths of a printer in twips, as MiseEnPage takes
  // them.
  static FormatPage FormatDeLImprimante(QPrinter& imprimante);
};

} // namespace oblitrix
