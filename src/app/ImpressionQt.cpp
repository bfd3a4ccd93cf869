// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ImpressionQt.h"

#include "app/BoiteMessage.h"
#include "app/DialogueImpression.h"
#include "app/Imprimeur.h"
#include "app/PointeurOccupe.h"
#include "printing/RapportDiminutions.h"
#include "printing/RapportPlanLot.h"
#include "printing/RapportsImprimes.h"
#include "solver/DetailSoluce.h"
#include "stock/StockTimbres.h"
#include "tariffs/TableauTarifs.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTableView>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace oblitrix {

namespace {

// This is the title of the warning box shown when the printing cannot be loaded.
const QString TitreImpression = QStringLiteral("Impression");
// The printing of this process, loaded at the first print and kept for the program's life
// (its code lives in the module); and the places a test program asks for instead of the usual.
std::unique_ptr<Imprimeur> imprimeurCharge;
// An empty list means the module is searched for in the default places.
std::vector<std::filesystem::path> emplacementsDemandes;

// The printing, loaded once; without it, echec tells the user why.
Imprimeur* ChargerImprimeur(QString& echec)
{
  // Once loaded, every later call reuses the same printer. A failed load keeps nothing, so the
  // next call tries again.
  if (imprimeurCharge != nullptr) {
    return imprimeurCharge.get();
  }
  // Places set by utiliserEmplacementsModule replace the default search.
  const Resultat<FabriqueImprimeur> fabrique =
      emplacementsDemandes.empty()
          ? ChargeurModules::ChargerFabrique<FabriqueImprimeur>(ModuleImpression)
          : ChargeurModules::ChargerFabrique<FabriqueImprimeur>(ModuleImpression,
                                                                emplacementsDemandes);
  if (!fabrique) {
    // The loader's own message is passed on inside a sentence addressed to the user.
    echec = QStringLiteral("L'impression est impossible : ") +
            QString::fromStdString(fabrique.erreur().message);
    return nullptr;
  }
  // The printer made by the module's factory is owned by imprimeurCharge from here on.
  imprimeurCharge.reset((*fabrique)());
  return imprimeurCharge.get();
}

} // namespace

ImpressionQt::Issue ImpressionQt::imprimerRapport(QWidget* parent, const SonBouton& son,
                                                  const QString& question,
                                                  const QString& titreBoite, const QString& titre,
                                                  const TableauImprimable& tableau,
                                                  std::int32_t derniere)
{
  // The sound plays first, before the loading and before any box.
  if (son) {
    son();
  }
  // Loaded before the question: a print that cannot happen is not offered.
  QString echec;
  Imprimeur* imprimeur = nullptr;
  {
    // occupe lives only in this block, so it ends before any message box opens.
    PointeurOccupe occupe;
    imprimeur = ChargerImprimeur(echec);
  }
  // A printing that cannot be loaded ends with a warning and Echec, before the question is asked.
  if (imprimeur == nullptr) {
    BoiteMessage::afficher(parent, QMessageBox::Warning, TitreImpression, echec);
    return Issue::Echec;
  }
  // Any answer but Yes, including closing the box, abandons without printing.
  if (BoiteMessage::afficher(parent, QMessageBox::Question, titreBoite, question,
                             QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
    return Issue::Abandon;
  }

  // The print dialog offers the default printer, or without one a PDF file named after the
  // report in the user's documents.
  QString dossier = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // Without a documents folder, or when it does not exist, the user's home folder is used instead.
  if (dossier.isEmpty() || !QDir(dossier).exists()) {
    dossier = QDir::homePath();
  }
  // The proposed PDF path is that folder joined with a file name made from the report's title.
  const QString propose =
      QDir(dossier).filePath(QString::fromStdString(NomDeFichierPdf(titre.toStdString())));
  const Resultat<SortieImpression> sortie = imprimeur->imprimer(
      parent, tableau, titre, derniere, propose, DialogueImpression::demander(titre, propose));
  // On failure, the box uses the title and message carried by the error itself.
  if (!sortie.ok()) {
    BoiteMessage::afficher(parent, QMessageBox::Warning,
                           QString::fromStdString(sortie.erreur().titre),
                           QString::fromStdString(sortie.erreur().message));
    return Issue::Echec;
  }
  // Abandon, and any output value not listed, give Issue::Abandon.
  switch (*sortie) {
  case SortieImpression::Imprimante:
    return Issue::Imprime;
  case SortieImpression::FichierPdf:
    return Issue::EnregistrePdf;
  case SortieImpression::Abandon:
    break;
  }
  return Issue::Abandon;
}

ImpressionQt::Issue ImpressionQt::ImprimerStock(QWidget* parent, const SonBouton& son,
                                                const StockTimbres& stock,
                                                std::vector<double> largeurs)
{
  // Today's date is moved from QDate into std::chrono, with the month and the day cast to
  // unsigned.
  const QDate jour = QDate::currentDate();
  const DemandeImpression demande = DemandeImpressionStock(std::chrono::year_month_day{
      std::chrono::year{jour.year()}, std::chrono::month{static_cast<unsigned>(jour.month())},
      std::chrono::day{static_cast<unsigned>(jour.day())}});
  const TableauImprimable tableau = oblitrix::TableauDuStock(stock, std::move(largeurs));
  // For the stock, the last line passed on comes from DerniereLigneStock rather than from the
  // table's size.
  return imprimerRapport(parent, son, QString::fromStdString(demande.question),
                         QString::fromStdString(demande.titreBoite),
                         QString::fromStdString(demande.titreRapport), tableau,
                         DerniereLigneStock(tableau));
}

ImpressionQt::Issue
ImpressionQt::ImprimerDiminutions(QWidget* parent, const SonBouton& son,
                                  const std::vector<EnregistrementJournal>& enregistrements,
                                  std::chrono::year_month mois)
{
  const DemandeImpression demande = DemandeImpressionDiminutions(mois);
  const TableauImprimable tableau = TableauDesDiminutions(enregistrements, mois);
  return imprimerRapport(parent, son, QString::fromStdString(demande.question),
                         QString::fromStdString(demande.titreBoite),
                         QString::fromStdString(demande.titreRapport), tableau,
                         static_cast<std::int32_t>(tableau.nombreLignes()) - 1);
}

ImpressionQt::Issue ImpressionQt::ImprimerPlanLot(QWidget* parent, const SonBouton& son,
                                                  const Lot& lot,
                                                  const PresentationPlan& presentation)
{
  const DemandeImpression demande = DemandeImpressionPlanLot();
  const TableauImprimable tableau = TableauDuPlanLot(lot, presentation);
  return imprimerRapport(parent, son, QString::fromStdString(demande.question),
                         QString::fromStdString(demande.titreBoite),
                         QString::fromStdString(demande.titreRapport), tableau,
                         static_cast<std::int32_t>(tableau.nombreLignes()) - 1);
}

ImpressionQt::Issue ImpressionQt::Imprimersolution(QWidget* parent, const SonBouton& son,
                                                   const DetailSoluce& detail,
                                                   const QString& textePrix,
                                                   const DescriptionSolution& description,
                                                   std::vector<double> largeurs)
{
  const DemandeImpression demande = DemandeImpressionSolution(textePrix.toStdString());
  const TableauImprimable tableau = TableauDeLaSolution(detail, description, std::move(largeurs));
  return imprimerRapport(parent, son, QString::fromStdString(demande.question),
                         QString::fromStdString(demande.titreBoite),
                         QString::fromStdString(demande.titreRapport), tableau,
                         static_cast<std::int32_t>(tableau.nombreLignes()) - 1);
}

ImpressionQt::Issue ImpressionQt::ImprimerTarif(QWidget* parent, const SonBouton& son,
                                                int ongletTarifs, const TableauTarifs& tableau,
                                                const QString& dateTarif,
                                                std::vector<double> largeurs)
{
  const DemandeImpression demande = DemandeImpressionTarif(ongletTarifs, dateTarif.toStdString());
  const TableauImprimable imprimable =
      oblitrix::TableauDesTarifs(tableau, ongletTarifs, std::move(largeurs));
  return imprimerRapport(parent, son, QString::fromStdString(demande.question),
                         QString::fromStdString(demande.titreBoite),
                         QString::fromStdString(demande.titreRapport), imprimable,
                         static_cast<std::int32_t>(imprimable.nombreLignes()) - 1);
}

void ImpressionQt::utiliserEmplacementsModule(const QStringList& emplacements)
{
  // The new places replace the previous ones, and an empty list returns to the default search.
  emplacementsDemandes.clear();
  for (const QString& chemin : emplacements) {
    // encodeName gives the file name in the local 8-bit encoding that the file system expects.
    emplacementsDemandes.emplace_back(QFile::encodeName(chemin).toStdString());
  }
  // Dropping the loaded printer makes the next print load the module from the new places.
  imprimeurCharge.reset();
}

std::vector<double> ImpressionQt::LargeursAffichees(const QTableView& grille)
{
  std::vector<double> largeurs;
  // A view without a model gives an empty list.
  const int colonnes = grille.model() ? grille.model()->columnCount() : 0;
  for (int c = 0; c < colonnes; ++c) {
    // Hidden columns count as width 0, so each index still matches its model column.
    largeurs.push_back(grille.isColumnHidden(c) ? 0.0 : grille.columnWidth(c));
  }
  return largeurs;
}

} // namespace oblitrix
