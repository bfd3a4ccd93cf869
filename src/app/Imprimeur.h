// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/ChargeurModules.h"
#include "base/Resultat.h"
#include "printing/TableauImprimable.h"

#include <QString>

#include <cstdint>

namespace oblitrix {

// Paper and PDF output of the ruled reports. It comes from a module that the window loads at
// its first print: Qt's print support is then not linked into the program, whose every start
// would pay for loading it.
class Imprimeur
{
public:
  virtual ~Imprimeur() = default;

  // True when the system has a default printer.
  virtual bool imprimantePresente() const = 0;
  // Prints rows 0 to derniere of the table under the title on the default printer, as one
  // job. A printer that is missing or refuses a page comes back with the reason.
  virtual Statut imprimer(const TableauImprimable& tableau, const QString& titre,
                          std::int32_t derniere) = 0;
  // Writes the same report as one A4 PDF file at chemin.
  virtual Statut enregistrerPdf(const QString& chemin, const TableauImprimable& tableau,
                                const QString& titre, std::int32_t derniere) = 0;
};

// The module's one entry point: a new printer, owned by the caller.
using FabriqueImprimeur = Imprimeur* (*)();
inline constexpr DescriptionModule ModuleImpression{
    "oblitrix-impression.so", "le module d'impression d'Oblitrix", "oblitrix_creer_imprimeur"};

} // namespace oblitrix
