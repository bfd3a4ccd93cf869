// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace oblitrix {

class DossierOuvert;

// The stock tab's export and import of the stock as a spreadsheet file, with their file
// dialogs, the preview of an import and the messages of a failure.
class EchangeStockCsv
{
public:
  // Asks where to write the CSV file, then writes it; a failure is told.
  static void Exporter(QWidget* parent, const DossierOuvert& dossier);
  // Asks for the file, shows what it would change and, once accepted, replaces the stock of
  // the folder in memory (the caller saves it). True when the stock changed.
  static bool Importer(QWidget* parent, DossierOuvert& dossier);
};

} // namespace oblitrix
