// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/EchangeStockCsv.h"

#include "app/BoiteMessage.h"
#include "app/DialogueFichier.h"
#include "app/DialogueImport.h"
#include "base/FichierTexte.h"
#include "stock/DossierOuvert.h"
#include "stock/MessagesStock.h"
#include "stock/StockCsv.h"

#include <QDir>
#include <QStandardPaths>
#include <QString>

namespace oblitrix {

namespace {

// The same filter is used for export and import; the second entry still allows any file.
const QString FiltreCsv = QStringLiteral("Fichiers CSV (*.csv);;Tous les fichiers (*)");

QString dossierDocuments()
{
  const QString dossier = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // When no writable Documents folder exists (the path is empty or missing), the dialogs open in
  // the home folder.
  return !dossier.isEmpty() && QDir(dossier).exists() ? dossier : QDir::homePath();
}

std::filesystem::path cheminSysteme(const QString& chemin)
{
  // The path is built from the UTF-8 bytes of the QString.
  return std::filesystem::path(chemin.toStdString());
}

} // namespace

std::string EchangeStockCsv::Exporter(QWidget* parent, const DossierOuvert& dossier)
{
  QString chemin = DialogueFichier::enregistrer(
      parent, QStringLiteral("Exporter le stock en CSV"),
      QDir(dossierDocuments()).filePath(QStringLiteral("stock-timbres.csv")), FiltreCsv);
  // An empty path means the dialog was cancelled; the empty return tells the caller that nothing
  // was written.
  if (chemin.isEmpty()) {
    return {};
  }
  // The extension is added only when it is missing, ignoring case: "stock" becomes "stock.csv",
  // and "stock.CSV" stays as it is.
  if (!chemin.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) {
    chemin += QStringLiteral(".csv");
  }
  // The whole export text is built first and then written with EcrireOctetsAtomiquement; a failed
  // Statut carries the message shown below.
  const Statut ecrit =
      EcrireOctetsAtomiquement(cheminSysteme(chemin), StockCsv::Exporter(dossier.stock()));
  if (!ecrit) {
    BoiteMessage::afficher(parent, QMessageBox::Warning, QStringLiteral("Exportation du stock"),
                           QStringLiteral("Le stock n'a pas pu être exporté : ") +
                               QString::fromStdString(ecrit.erreur().message));
    return {};
  }
  return MessageStockExporte(cheminSysteme(chemin));
}

std::string EchangeStockCsv::Importer(QWidget* parent, DossierOuvert& dossier)
{
  const QString titre = QString::fromUtf8(TitreImportStock);
  // Checked before any file is asked for, so the user does not pick a file that could not be used.
  if (dossier.stockIllisible()) {
    // Its file is never replaced: an import could not be kept.
    BoiteMessage::afficher(parent, QMessageBox::Warning, titre,
                           QStringLiteral("Le stock de timbres n'a pas pu être lu au démarrage : "
                                          "il ne peut pas être remplacé par un import."));
    return {};
  }
  const QString chemin = DialogueFichier::ouvrir(parent, QStringLiteral("Importer un stock CSV"),
                                                 dossierDocuments(), FiltreCsv);
  if (chemin.isEmpty()) {
    return {};
  }
  // Reading compares the file with the current stock and tariffs and returns a plan; the stock
  // itself is not touched yet.
  const Resultat<PlanImport> plan =
      StockCsv::LireFichier(cheminSysteme(chemin), dossier.stock(), dossier.tarifs());
  if (!plan) {
    BoiteMessage::afficher(parent, QMessageBox::Warning, titre,
                           QString::fromStdString(plan.erreur().message));
    return {};
  }
  // Declined, or only informed because there was nothing to import: the stock stays as it was and
  // the empty return says so.
  if (!DialogueImport::demander(parent, *plan, chemin)) {
    return {};
  }
  // Changes the folder's stock in memory only; ImporterStockClick in the window saves it
  // afterwards.
  dossier.Importer(*plan);
  // The count given in the message is the number of rows in the new stock.
  return MessageStockImporte(cheminSysteme(chemin), static_cast<int>(plan->nouveauStock.size()));
}

} // namespace oblitrix
