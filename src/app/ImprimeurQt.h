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

  // Prints rows premiere to derniere of the table under the title on a printer already set up:
  // a PDF printer gets one painter session with a new page per page, a real printer one job
  // per page. A printer that cannot start or finish a page comes back with the reason.
  static Statut ImprimerGrille(QPrinter& imprimante, const TableauImprimable& tableau,
                               const QString& titre, std::int32_t premiere = 0,
                               std::optional<std::int32_t> derniere = std::nullopt);

  // The page size and text height of a printer in twips, as MiseEnPage takes them.
  static FormatPage FormatDeLImprimante(QPrinter& imprimante);
};

} // namespace oblitrix
