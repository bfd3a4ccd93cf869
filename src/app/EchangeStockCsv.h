// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

class QWidget;

namespace oblitrix {

class DossierOuvert;

// The stock tab's export and import of the stock as a spreadsheet file, with their file
// dialogs, the preview of an import and the messages of a failure.
class EchangeStockCsv
{
public:
  // Asks where to write the CSV file, then writes it; a failure is told. Returns the line that
  // tells it was written, empty when it was not.
  static std::string Exporter(QWidget* parent, const DossierOuvert& dossier);
  // Asks for the file, shows what it would change and, once accepted, replaces the stock of
  // the folder in memory (the caller saves it). Returns the line that tells what was imported,
  // empty when the stock did not change.
  static std::string Importer(QWidget* parent, DossierOuvert& dossier);
};

} // namespace oblitrix
