// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ImpressionQt.h"

#include "app/BoiteMessage.h"
#include "app/DialogueFichier.h"
#include "printing/RapportDiminutions.h"
#include "printing/RapportsImprimes.h"
#include "solver/DetailSoluce.h"
#include "stock/StockTimbres.h"
#include "tariffs/TableauTarifs.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QTableView>

#include <algorithm>
#include <cmath>

namespace oblitrix {

namespace {

constexpr double TwipsParPouce = 1440;
constexpr double TwipsParPoint = 20;
const QString TitreImpression = QStringLiteral("Impression");

QFont PoliceDuRapport()
{
  QFont police(QStringLiteral("Arial"));
  police.setPointSizeF(10);
  return police;
}

// The busy pointer while the report is laid out and sent, restored at every exit.
class PointeurOccupe
{
public:
  PointeurOccupe() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~PointeurOccupe() { QApplication::restoreOverrideCursor(); }
  PointeurOccupe(const PointeurOccupe&) = delete;
  PointeurOccupe& operator=(const PointeurOccupe&) = delete;
};

// A page of the report, from twips onto the printer's device pixels.
void DessinerPage(QPainter& peintre, QPrinter& imprimante, const PageImprimee& page)
{
  const double echelleX = imprimante.logicalDpiX() / TwipsParPouce;
  const double echelleY = imprimante.logicalDpiY() / TwipsParPouce;
  const QFont police = PoliceDuRapport();
  peintre.setFont(police);
  const QFontMetricsF mesure(police, &imprimante);

  // A rule about a third of a point wide: thin, yet visible at any resolution.
  QPen plume(Qt::black);
  plume.setWidthF(std::max(1.0, imprimante.logicalDpiX() / 216.0));
  peintre.setPen(plume);
  for (const Trait& trait : page.traits) {
    peintre.drawLine(QPointF(trait.x1 * echelleX, trait.y1 * echelleY),
                     QPointF(trait.x2 * echelleX, trait.y2 * echelleY));
  }
  for (const TexteAImprimer& texte : page.textes) {
    const QString contenu = QString::fromStdString(texte.texte);
    double x = texte.x * echelleX;
    if (texte.alignement == Alignement::Droite) {
      x -= mesure.horizontalAdvance(contenu);
    }
    // The position is the text's top-left corner; QPainter wants the baseline.
    peintre.drawText(QPointF(x, texte.y * echelleY + mesure.ascent()), contenu);
  }
}

std::vector<double> Completer(std::vector<double> largeurs, const std::vector<double>& usuelles)
{
  if (largeurs.size() > usuelles.size()) {
    largeurs.resize(usuelles.size());
  }
  for (std::size_t c = largeurs.size(); c < usuelles.size(); ++c) {
    largeurs.push_back(usuelles[c]);
  }
  return largeurs;
}

} // namespace

FormatPage ImpressionQt::FormatDeLImprimante(QPrinter& imprimante)
{
  const QRectF page = imprimante.pageLayout().fullRect(QPageLayout::Point);
  const QFontMetricsF mesure(PoliceDuRapport(), &imprimante);
  FormatPage format;
  format.largeurPage = std::round(page.width() * TwipsParPoint);
  format.hauteurPage = std::round(page.height() * TwipsParPoint);
  format.hauteurTexte = mesure.height() * TwipsParPouce / imprimante.logicalDpiY();
  return format;
}

Statut ImpressionQt::ImprimerGrille(QPrinter& imprimante, const TableauImprimable& tableau,
                                    const QString& titre, std::int32_t premiere,
                                    std::optional<std::int32_t> derniere)
{
  // The report uses 90 % of the sheet from the printable area's corner: margins of 5 % on
  // every side put it in the middle of the sheet.
  imprimante.setFullPage(false);
  const QRectF feuille = imprimante.pageLayout().fullRect(QPageLayout::Point);
  imprimante.setPageMargins(QMarginsF(feuille.width() * 0.05, feuille.height() * 0.05,
                                      feuille.width() * 0.05, feuille.height() * 0.05),
                            QPageLayout::Point);
  if (imprimante.docName().isEmpty()) {
    imprimante.setDocName(titre);
  }

  // A printer whose hardware margins exceed 5 % leaves less room: the report shrinks to fit
  // its printable area rather than losing its right or bottom edge.
  FormatPage format = FormatDeLImprimante(imprimante);
  const QRectF zone = imprimante.pageLayout().paintRect(QPageLayout::Point);
  format.largeurPage = std::min(format.largeurPage, std::floor(zone.width() * TwipsParPoint / 0.9));
  format.hauteurPage =
      std::min(format.hauteurPage, std::floor(zone.height() * TwipsParPoint / 0.9));

  const Resultat<MiseEnPage> mise =
      MiseEnPage::Calculer(tableau, titre.toStdString(), format, premiere, derniere);
  if (!mise.ok()) {
    return mise.erreur();
  }
  const std::vector<PageImprimee>& pages = mise->pages();

  if (imprimante.outputFormat() == QPrinter::PdfFormat) {
    // A second painter session would start the file again: one session, a new page per page.
    const Erreur echecFichier{
        QStringLiteral("Le fichier « %1 » ne peut pas être écrit : vérifiez que le dossier existe, "
                       "qu'il est accessible en écriture et que le disque n'est pas plein.")
            .arg(QDir::toNativeSeparators(imprimante.outputFileName()))
            .toStdString(),
        TitreImpression.toStdString()};
    QPainter peintre;
    if (!peintre.begin(&imprimante)) {
      return echecFichier;
    }
    for (std::size_t i = 0; i < pages.size(); ++i) {
      if (i > 0 && !imprimante.newPage()) {
        peintre.end();
        return echecFichier;
      }
      DessinerPage(peintre, imprimante, pages[i]);
    }
    if (!peintre.end() || imprimante.printerState() == QPrinter::Error) {
      return echecFichier;
    }
    return {};
  }

  // On a printer every page goes out as a print job of its own.
  for (std::size_t i = 0; i < pages.size(); ++i) {
    QPainter peintre;
    const bool commence = peintre.begin(&imprimante);
    if (commence) {
      DessinerPage(peintre, imprimante, pages[i]);
    }
    const bool termine = commence && peintre.end();
    if (!termine || imprimante.printerState() == QPrinter::Error) {
      QString raison;
      switch (QPrinterInfo::printerInfo(imprimante.printerName()).state()) {
      case QPrinter::Error:
        raison =
            QStringLiteral("l'imprimante signale une erreur (papier, encre, capot ou connexion).");
        break;
      case QPrinter::Aborted:
        raison = QStringLiteral("le travail a été annulé.");
        break;
      default:
        raison = commence ? QStringLiteral("le système d'impression n'a pas accepté la page.")
                          : QStringLiteral("l'imprimante n'accepte pas de travail pour le moment.");
        break;
      }
      return Erreur{QStringLiteral("L'impression sur « %1 » a échoué à la page %2 : %3")
                        .arg(imprimante.printerName())
                        .arg(i + 1)
                        .arg(raison)
                        .toStdString(),
                    TitreImpression.toStdString()};
    }
  }
  return {};
}

ImpressionQt::Issue ImpressionQt::imprimerRapport(QWidget* parent, const SonBouton& son,
                                                  const QString& question,
                                                  const QString& titreBoite, const QString& titre,
                                                  const TableauImprimable& tableau,
                                                  std::int32_t derniere)
{
  if (son) {
    son();
  }
  if (BoiteMessage::afficher(parent, QMessageBox::Question, titreBoite, question,
                             QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
    return Issue::Abandon;
  }

  auto signalerEchec = [&](const Statut& statut) {
    BoiteMessage::afficher(parent, QMessageBox::Warning,
                           QString::fromStdString(statut.erreur().titre),
                           QString::fromStdString(statut.erreur().message));
    return Issue::Echec;
  };

  const QPrinterInfo parDefaut = QPrinterInfo::defaultPrinter();
  if (!parDefaut.isNull()) {
    PointeurOccupe occupe;
    QPrinter imprimante(parDefaut, QPrinter::HighResolution);
    imprimante.setDocName(titre);
    const Statut statut = ImprimerGrille(imprimante, tableau, titre, 0, derniere);
    return statut.ok() ? Issue::Imprime : signalerEchec(statut);
  }

  // Without a printer the report is offered as a PDF file rather than lost.
  QString dossier = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (dossier.isEmpty() || !QDir(dossier).exists()) {
    dossier = QDir::homePath();
  }
  const QString propose =
      QDir(dossier).filePath(QString::fromStdString(NomDeFichierPdf(titre.toStdString())));
  QString chemin = DialogueFichier::enregistrer(
      parent, QStringLiteral("Aucune imprimante : enregistrer le rapport en PDF"), propose,
      QStringLiteral("Documents PDF (*.pdf)"));
  if (chemin.isEmpty()) {
    return Issue::Abandon;
  }
  if (!chemin.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
    chemin += QStringLiteral(".pdf");
  }

  PointeurOccupe occupe;
  QPrinter imprimante(QPrinter::HighResolution);
  imprimante.setOutputFormat(QPrinter::PdfFormat);
  imprimante.setOutputFileName(chemin);
  imprimante.setPageSize(QPageSize(QPageSize::A4));
  imprimante.setDocName(titre);
  imprimante.setCreator(QStringLiteral("Oblitrix"));
  const Statut statut = ImprimerGrille(imprimante, tableau, titre, 0, derniere);
  return statut.ok() ? Issue::EnregistrePdf : signalerEchec(statut);
}

ImpressionQt::Issue ImpressionQt::ImprimerStock(QWidget* parent, const SonBouton& son,
                                                const StockTimbres& stock,
                                                std::vector<double> largeurs)
{
  const QDate jour = QDate::currentDate();
  const DemandeImpression demande = DemandeImpressionStock(std::chrono::year_month_day{
      std::chrono::year{jour.year()}, std::chrono::month{static_cast<unsigned>(jour.month())},
      std::chrono::day{static_cast<unsigned>(jour.day())}});
  const TableauImprimable tableau = TableauDuStock(stock, std::move(largeurs));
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

ImpressionQt::Issue ImpressionQt::Imprimersolution(QWidget* parent, const SonBouton& son,
                                                   const DetailSoluce& detail,
                                                   const QString& textePrix,
                                                   std::vector<double> largeurs)
{
  const DemandeImpression demande = DemandeImpressionSolution(textePrix.toStdString());
  const TableauImprimable tableau = TableauDuDetail(detail, std::move(largeurs));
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
  const TableauImprimable imprimable = TableauDesTarifs(tableau, ongletTarifs, std::move(largeurs));
  return imprimerRapport(parent, son, QString::fromStdString(demande.question),
                         QString::fromStdString(demande.titreBoite),
                         QString::fromStdString(demande.titreRapport), imprimable,
                         static_cast<std::int32_t>(imprimable.nombreLignes()) - 1);
}

TableauImprimable ImpressionQt::TableauDuStock(const StockTimbres& stock,
                                               std::vector<double> largeurs)
{
  TableauImprimable tableau;
  tableau.largeurs = Completer(std::move(largeurs), {900, 900, 900, 1800, 0});
  for (int r = 0; r <= StockTimbres::NombreLignes; ++r) {
    std::vector<std::string> ligne;
    for (int c = 0; c < StockTimbres::NombreColonnes; ++c) {
      ligne.push_back(stock.cellule(r, c));
    }
    ligne.emplace_back();
    tableau.lignes.push_back(std::move(ligne));
  }
  return tableau;
}

TableauImprimable ImpressionQt::TableauDuDetail(const DetailSoluce& detail,
                                                std::vector<double> largeurs)
{
  TableauImprimable tableau;
  tableau.largeurs = Completer(std::move(largeurs), {700, 700, 700, 800, 0});
  for (int r = 0; r < detail.nombreLignes(); ++r) {
    std::vector<std::string> ligne;
    for (int c = 0; c < DetailSoluce::NombreColonnes; ++c) {
      ligne.push_back(detail.cellule(r, c));
    }
    ligne.emplace_back();
    tableau.lignes.push_back(std::move(ligne));
  }
  return tableau;
}

TableauImprimable ImpressionQt::TableauDesTarifs(const TableauTarifs& tarifs, int ongletTarifs,
                                                 std::vector<double> largeurs)
{
  // The destination grid shows its name column 2000 twips wide; other columns keep the grids'
  // usual width.
  std::vector<double> usuelles(static_cast<std::size_t>(std::max(0, tarifs.colonnes())), 1000.0);
  if (ongletTarifs == 5 && !usuelles.empty()) {
    usuelles[0] = 2000;
  }
  TableauImprimable tableau;
  tableau.largeurs = Completer(std::move(largeurs), usuelles);
  for (int r = 0; r < tarifs.lignes(); ++r) {
    std::vector<std::string> ligne;
    for (int c = 0; c < tarifs.colonnes(); ++c) {
      ligne.push_back(tarifs.cellule(r, c));
    }
    tableau.lignes.push_back(std::move(ligne));
  }
  return tableau;
}

std::vector<double> ImpressionQt::LargeursAffichees(const QTableView& grille)
{
  std::vector<double> largeurs;
  const int colonnes = grille.model() ? grille.model()->columnCount() : 0;
  for (int c = 0; c < colonnes; ++c) {
    largeurs.push_back(grille.isColumnHidden(c) ? 0.0 : grille.columnWidth(c));
  }
  return largeurs;
}

} // namespace oblitrix
