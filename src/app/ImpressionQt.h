// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "printing/MiseEnPage.h"
#include "printing/TableauImprimable.h"
#include "tariffs/Resultat.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QPrinter;
class QTableView;
class QWidget;

namespace oblitrix {

class DetailSoluce;
struct EnregistrementJournal;
class StockTimbres;
class TableauTarifs;

// The ruled reports on paper: draws a MiseEnPage with QPainter, each page a print job of its
// own on a printer, one file of several pages for a PDF; and the three print commands.
class ImpressionQt
{
public:
  // How a command ended.
  enum class Issue {
    Abandon,       // No to the question, or no file chosen
    Imprime,       // handed to the default printer
    EnregistrePdf, // no printer: saved as a PDF file
    Echec,         // refused; the reason was shown
  };

  // The click of the commands (may be empty).
  using SonBouton = std::function<void()>;

  // Click of ImprimerStock: the heading row and every stamp row down to the last one with a
  // value or a quantity. largeurs: the grid's on-screen column widths (empty: the usual ones).
  static Issue ImprimerStock(QWidget* parent, const SonBouton& son, const StockTimbres& stock,
                             std::vector<double> largeurs = {});
  // Click of Imprimersolution: the detail of the solution shown, titled with the price text.
  static Issue Imprimersolution(QWidget* parent, const SonBouton& son, const DetailSoluce& detail,
                                const QString& textePrix, std::vector<double> largeurs = {});
  // Click of ImprimerTarif: the table of the inner tab shown (0 to 5), titled with its prefix
  // and the tariff date.
  static Issue ImprimerTarif(QWidget* parent, const SonBouton& son, int ongletTarifs,
                             const TableauTarifs& tableau, const QString& dateTarif,
                             std::vector<double> largeurs = {});

  // The month's decrements of the journal, those undone since left out.
  static Issue ImprimerDiminutions(QWidget* parent, const SonBouton& son,
                                   const std::vector<EnregistrementJournal>& enregistrements,
                                   std::chrono::year_month mois);

  // The tables as the grids show them, with their usual on-screen widths (twips) when none
  // is given: the stock and the detail carry their hidden fifth column.
  static TableauImprimable TableauDuStock(const StockTimbres& stock, std::vector<double> largeurs);
  static TableauImprimable TableauDuDetail(const DetailSoluce& detail,
                                           std::vector<double> largeurs);
  static TableauImprimable TableauDesTarifs(const TableauTarifs& tableau, int ongletTarifs,
                                            std::vector<double> largeurs);
  // The on-screen widths of a grid's columns, a hidden column counting 0.
  static std::vector<double> LargeursAffichees(const QTableView& grille);

  // Prints rows premiere to derniere of the table under the title on a printer already set up:
  // a PDF printer gets one painter session with a new page per page, a real printer one job
  // per page. A printer that cannot start or finish a page comes back with the reason.
  static Statut ImprimerGrille(QPrinter& imprimante, const TableauImprimable& tableau,
                               const QString& titre, std::int32_t premiere = 0,
                               std::optional<std::int32_t> derniere = std::nullopt);

  // The page size and text height of a printer in twips, as MiseEnPage takes them.
  static FormatPage FormatDeLImprimante(QPrinter& imprimante);

private:
  static Issue imprimerRapport(QWidget* parent, const SonBouton& son, const QString& question,
                               const QString& titreBoite, const QString& titre,
                               const TableauImprimable& tableau, std::int32_t derniere);
};

} // namespace oblitrix
