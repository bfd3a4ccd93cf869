// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/ChargeurModules.h"
#include "base/Resultat.h"
#include "printing/TableauImprimable.h"

#include <QString>

#include <cstdint>
#include <optional>

class QWidget;

namespace oblitrix {

// What the print dialog is answered with: the user's choice, or an answer given in advance.
struct ReponseImpression
{
  bool imprimer = true; // false: the dialog cancelled
  QString fichierPdf;   // "Imprimer dans un fichier (PDF)" at this path; empty: as proposed
  int copies = 1;
  int premierePage = 0; // pages premierePage to dernierePage, from 1; 0: every page
  int dernierePage = 0;
};

// Where a report went.
enum class SortieImpression {
  Abandon,    // the dialog cancelled: nothing printed
  Imprimante, // one job on the printer chosen
  FichierPdf, // one PDF file
};

// Paper and PDF output of the ruled reports, behind Qt's print dialog. It comes from a module
// that the window loads at its first print: Qt's print support is then not linked into the
// program, whose every start would pay for loading it.
class Imprimeur
{
public:
  virtual ~Imprimeur() = default;

  // Offers rows 0 to derniere of the table under the title in the print dialog over parent
  // (printer, copies, pages, a PDF file), the default printer chosen, or without one a PDF file
  // at fichierPropose; reponse, when given, answers the dialog instead of showing it. Then
  // prints as one job on the printer chosen, or as one PDF file. A printer that is missing or
  // refuses a page comes back with the reason.
  virtual Resultat<SortieImpression> imprimer(QWidget* parent, const TableauImprimable& tableau,
                                              const QString& titre, std::int32_t derniere,
                                              const QString& fichierPropose,
                                              const std::optional<ReponseImpression>& reponse) = 0;
};

// The module's one entry point: a new printer, owned by the caller.
using FabriqueImprimeur = Imprimeur* (*)();
inline constexpr DescriptionModule ModuleImpression{
    "oblitrix-impression.so", "le module d'impression d'Oblitrix", "oblitrix_creer_imprimeur"};

} // namespace oblitrix
