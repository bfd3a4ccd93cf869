// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/Imprimeur.h"
#include "printing/MiseEnPage.h"

#include <optional>

class QPrinter;

namespace oblitrix {

// The ruled reports drawn with QPainter on Qt's printers, after Qt's print dialog: one print job
// on a printer, one file for a PDF, however many pages.
class ImprimeurQt final : public Imprimeur
{
public:
  Resultat<SortieImpression> imprimer(QWidget* parent, const TableauImprimable& tableau,
                                      const QString& titre, std::int32_t derniere,
                                      const QString& fichierPropose,
                                      const std::optional<ReponseImpression>& reponse) override;

  // Sets a printer as the answer says: a PDF file, the copies, the pages.
  static void Appliquer(QPrinter& imprimante, const ReponseImpression& reponse);

  // Prints rows premiere to derniere of the table under the title on a printer already set up,
  // as one file or one print job of as many pages as the report needs (only those of the
  // printer's page range when it has one), the sheet turned when the table is too wide for
  // portrait. A printer that cannot start or finish a page comes back with the reason.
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
