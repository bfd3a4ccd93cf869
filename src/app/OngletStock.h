// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace oblitrix {

class StockTimbres;
class Tarifs;
class EditeurStock;

// Stock tab: the stamps held, edited in place, and the value of the stock; a view of its form
// (OngletStock.ui) over the stock and its editor.
class OngletStock : public QWidget
{
  Q_OBJECT

public:
  // tarifs: read for the value of a permanent-validity label chosen in the fourth column.
  OngletStock(StockTimbres& stock, const Tarifs& tarifs, QWidget* parent = nullptr);
  ~OngletStock() override;

  // Commits the open cell editor, if any, and shows the new value of the stock.
  void GrilleTimbresSaveEdits();
  // True while the text editor TxtDataEntry is shown (the tab change commits it).
  bool editionTexteOuverte() const;
  // Copies the stock onto the grid and the totals again (after a decrement or a reload).
  void rafraichir();
  // Whether AnnulerImport can be clicked: the stock's last change is an import.
  void permettreAnnulerImport(bool possible);

signals:
  // A commit changed the stock.
  void stockModifie();
  // Click of ImprimerStock.
  void imprimerStockDemande();
  // Click of HistoriqueDiminutions.
  void historiqueDemande();
  // Clicks of ExporterStock and ImporterStock.
  void exporterStockDemande();
  void importerStockDemande();
  // Click of AnnulerImport.
  void annulerImportDemande();

protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;
  void changeEvent(QEvent* evenement) override;

private:
  // Sizes that follow the font: the texts' column, the grid's rows, the list of labels.
  void appliquerPolice();
  // The grid's pale yellow and white in the desktop's scheme.
  void appliquerCouleurs();
  void afficher(bool donnerFocus);
  void apresCommit(bool commis, bool donnerFocus);
  void placerEditeurs();
  void trier(int colonne);

  struct Widgets;
  StockTimbres& stock_;
  const Tarifs& tarifs_;
  EditeurStock* editeur_ = nullptr;
  Widgets* w_ = nullptr;
};

} // namespace oblitrix
