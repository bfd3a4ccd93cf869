// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Resultat.h"
#include "printing/MiseEnPage.h"
#include "printing/RapportsImprimes.h"
#include "printing/TableauImprimable.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QTableView;
class QWidget;

namespace oblitrix {

class DetailSoluce;
struct EnregistrementJournal;
class Lot;
class PresentationPlan;
class StockTimbres;
class TableauTarifs;

// The print commands: the question, then Qt's print dialog (the default printer offered, or
// without one a PDF file named after the report), then the report as one job or one file. The
// dialog and the paper come from the printing module (Imprimeur), loaded at the first print;
// DialogueImpression answers the dialog in advance for a test.
class ImpressionQt
{
public:
  // How a command ended.
  enum class Issue {
    Abandon,       // No to the question, or the print dialog cancelled
    Imprime,       // handed to the printer chosen, as one job
    EnregistrePdf, // saved as a PDF file
    Echec,         // refused; the reason was shown
  };

  // The click of the commands (may be empty).
  using SonBouton = std::function<void()>;

  // Click of ImprimerStock: the heading row and every stamp row down to the last one with a
  // value or a quantity. largeurs: the grid's on-screen column widths (empty: the usual ones).
  static Issue ImprimerStock(QWidget* parent, const SonBouton& son, const StockTimbres& stock,
                             std::vector<double> largeurs = {});
  // Click of Imprimersolution: the detail of the solution shown, titled with the price text,
  // with the item and its price above it, the stamps' total and the surplus below.
  static Issue Imprimersolution(QWidget* parent, const SonBouton& son, const DetailSoluce& detail,
                                const QString& textePrix,
                                const DescriptionSolution& description = {},
                                std::vector<double> largeurs = {});
  // Click of ImprimerTarif: the table of the inner tab shown (0 to 5), titled with its prefix
  // and the tariff date.
  static Issue ImprimerTarif(QWidget* parent, const SonBouton& son, int ongletTarifs,
                             const TableauTarifs& tableau, const QString& dateTarif,
                             std::vector<double> largeurs = {});

  // The month's decrements of the journal, those undone since left out.
  static Issue ImprimerDiminutions(QWidget* parent, const SonBouton& son,
                                   const std::vector<EnregistrementJournal>& enregistrements,
                                   std::chrono::year_month mois);

  // The plan of a batch, its envelopes grouped by franking and its figures below.
  static Issue ImprimerPlanLot(QWidget* parent, const SonBouton& son, const Lot& lot,
                               const PresentationPlan& presentation);

  // The on-screen widths of a grid's columns, a hidden column counting 0.
  static std::vector<double> LargeursAffichees(const QTableView& grille);

  // The files where the printing module is looked for, in order; empty: the program's own
  // places. A module already loaded is let go of.
  static void utiliserEmplacementsModule(const QStringList& emplacements);

private:
  static Issue imprimerRapport(QWidget* parent, const SonBouton& son, const QString& question,
                               const QString& titreBoite, const QString& titre,
                               const TableauImprimable& tableau, std::int32_t derniere);
};

} // namespace oblitrix
