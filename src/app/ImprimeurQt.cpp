// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ImprimeurQt.h"

#include "app/PointeurOccupe.h"

#include <QDir>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageRanges>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cmath>
#include <optional>

namespace oblitrix {

namespace {

// Twips are a twentieth of a point, so 1440 make an inch; an A4 sheet 595.3 points wide is about
// 11906 twips.
constexpr double TwipsParPouce = 1440;
constexpr double TwipsParPoint = 20;
const QString TitreImpression = QStringLiteral("Impression");

QFont PoliceDuRapport()
{
  // The same font is used to measure in FormatDeLImprimante and to draw in DessinerPage, so the
  // widths the layout reserves match the text drawn; changing one alone would shift right-aligned
  // and centred text.
  QFont police(QStringLiteral("Arial"));
  police.setPointSizeF(10);
  return police;
}

// A page of the report, from twips onto the printer's device pixels.
void DessinerPage(QPainter& peintre, QPrinter& imprimante, const PageImprimee& page)
{
  // Pixels per twip: on a 1200 dpi printer 1200 / 1440 ≈ 0.833, so a text 1440 twips from the
  // corner lands 1200 pixels in.
  const double echelleX = imprimante.logicalDpiX() / TwipsParPouce;
  const double echelleY = imprimante.logicalDpiY() / TwipsParPouce;
  const QFont police = PoliceDuRapport();
  peintre.setFont(police);
  const QFontMetricsF mesure(police, &imprimante);

  // A rule about a third of a point wide: thin, yet visible at any resolution.
  QPen plume(Qt::black);
  // 216 is three times 72 points per inch: at 1200 dpi the rule is about 5.6 pixels wide; at 150
  // dpi it would be 0.69, so it is held at 1 pixel.
  plume.setWidthF(std::max(1.0, imprimante.logicalDpiX() / 216.0));
  peintre.setPen(plume);
  for (const Trait& trait : page.traits) {
    peintre.drawLine(QPointF(trait.x1 * echelleX, trait.y1 * echelleY),
                     QPointF(trait.x2 * echelleX, trait.y2 * echelleY));
  }
  for (const TexteAImprimer& texte : page.textes) {
    const QString contenu = QString::fromStdString(texte.texte);
    double x = texte.x * echelleX;
    // The x given is the anchor: a right-aligned text ends there, a centred one is split evenly
    // across it, and a left-aligned one starts there.
    if (texte.alignement == Alignement::Droite) {
      x -= mesure.horizontalAdvance(contenu);
    } else if (texte.alignement == Alignement::Centre) {
      x -= mesure.horizontalAdvance(contenu) / 2;
    }
    // The position is the text's top-left corner; QPainter wants the baseline.
    peintre.drawText(QPointF(x, texte.y * echelleY + mesure.ascent()), contenu);
  }
}

} // namespace

FormatPage ImprimeurQt::FormatDeLImprimante(QPrinter& imprimante)
{
  // The whole sheet in points, margins included, from which the page size in twips is taken.
  const QRectF page = imprimante.pageLayout().fullRect(QPageLayout::Point);
  const QFontMetricsF mesure(PoliceDuRapport(), &imprimante);
  // The inverse of the scale DessinerPage uses; the lambda below takes the metrics by value, so
  // the function it returns stays usable after this call returns.
  const double twipsParPixel = TwipsParPouce / imprimante.logicalDpiX();
  FormatPage format;
  format.largeurPage = std::round(page.width() * TwipsParPoint);
  format.hauteurPage = std::round(page.height() * TwipsParPoint);
  // The font's line height in printer pixels, turned into twips with the vertical resolution.
  format.hauteurTexte = mesure.height() * TwipsParPouce / imprimante.logicalDpiY();
  // The widths the painter will draw, so that every text is laid out in the room it takes.
  format.largeurTexte = [mesure, twipsParPixel](std::string_view texte) {
    return mesure.horizontalAdvance(
               QString::fromUtf8(texte.data(), static_cast<qsizetype>(texte.size()))) *
           twipsParPixel;
  };
  return format;
}

namespace {

// The sheet turned as asked, 5 % margins on every side, and its format: the report uses 90 %
// of the sheet from the printable area's corner, in the middle of the sheet.
FormatPage Tourner(QPrinter& imprimante, QPageLayout::Orientation orientation)
{
  // With full page off, the painter's origin is the corner of the printable area, which is where
  // DessinerPage draws the report from.
  imprimante.setFullPage(false);
  imprimante.setPageOrientation(orientation);
  const QRectF feuille = imprimante.pageLayout().fullRect(QPageLayout::Point);
  // Margins of 5 % of each side: on A4 portrait (595.3 × 841.9 points) that is 29.8 points left
  // and right, 42.1 at top and bottom.
  imprimante.setPageMargins(QMarginsF(feuille.width() * 0.05, feuille.height() * 0.05,
                                      feuille.width() * 0.05, feuille.height() * 0.05),
                            QPageLayout::Point);
  // A printer whose hardware margins exceed 5 % leaves less room: the report shrinks to fit
  // its printable area rather than losing its right or bottom edge.
  FormatPage format = ImprimeurQt::FormatDeLImprimante(imprimante);
  const QRectF zone = imprimante.pageLayout().paintRect(QPageLayout::Point);
  // The layout fills 90 % of largeurPage, so the printable width is divided by 0.9: a 500-point
  // area gives 500 × 20 / 0.9 = 11111 twips, whose 90 % is the 10000 twips that fit; floor keeps
  // it from rounding past the edge.
  format.largeurPage = std::min(format.largeurPage, std::floor(zone.width() * TwipsParPoint / 0.9));
  format.hauteurPage =
      std::min(format.hauteurPage, std::floor(zone.height() * TwipsParPoint / 0.9));
  return format;
}

} // namespace

Resultat<MiseEnPage> ImprimeurQt::Preparer(QPrinter& imprimante, const TableauImprimable& tableau,
                                           const QString& titre, std::int32_t premiere,
                                           std::optional<std::int32_t> derniere)
{
  // Portrait is tried first; a failed layout, or one that fits without turning, is returned as it
  // is.
  const Resultat<MiseEnPage> portrait = MiseEnPage::Calculer(
      tableau, titre.toStdString(), Tourner(imprimante, QPageLayout::Portrait), premiere, derniere);
  if (!portrait.ok() || !portrait->paysage()) {
    return portrait;
  }
  // Too wide for portrait: laid out again on the sheet turned, with its own margins.
  return MiseEnPage::Calculer(tableau, titre.toStdString(),
                              Tourner(imprimante, QPageLayout::Landscape), premiere, derniere,
                              Orientation::TelleQuelle);
}

Statut ImprimeurQt::ImprimerGrille(QPrinter& imprimante, const TableauImprimable& tableau,
                                   const QString& titre, std::int32_t premiere,
                                   std::optional<std::int32_t> derniere)
{
  // A document name set by the caller is kept; imprimer sets it to the title before calling.
  if (imprimante.docName().isEmpty()) {
    imprimante.setDocName(titre);
  }
  // Preparer turns the sheet and sets the margins, so it must run before the painter begins on the
  // printer.
  const Resultat<MiseEnPage> mise = Preparer(imprimante, tableau, titre, premiere, derniere);
  if (!mise.ok()) {
    return mise.erreur();
  }
  const std::vector<PageImprimee>& pages = mise->pages();

  // One painter session, a new page for each page: one file, or one print job however many
  // pages the report has.
  const bool pdf = imprimante.outputFormat() == QPrinter::PdfFormat;
  // Builds the error for a failed page: page is counted from 0 and shown from 1; commence is false
  // only when no page could be started.
  const auto echec = [&](std::size_t page, bool commence) -> Erreur {
    if (pdf) {
      return Erreur{
          QStringLiteral("Le fichier « %1 » ne peut pas être écrit : vérifiez que le dossier "
                         "existe, qu'il est accessible en écriture et que le disque n'est pas "
                         "plein.")
              .arg(QDir::toNativeSeparators(imprimante.outputFileName()))
              .toStdString(),
          TitreImpression.toStdString()};
    }
    QString raison;
    // The printer's state is read afresh by its name, to tell a reported fault or a cancelled job
    // from a plain refusal.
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
                      .arg(page + 1)
                      .arg(raison)
                      .toStdString(),
                  TitreImpression.toStdString()};
  };

  // The pages the print dialog asked for ("2-3, 5"), from 1; every page without a range.
  std::vector<std::size_t> choisies;
  const QPageRanges plages = imprimante.pageRanges();
  // Only a page-range mode with a non-empty range filters; "2-3, 5" on a 4-page report keeps
  // indices 1 and 2 and ignores page 5.
  const bool plage = imprimante.printRange() == QPrinter::PageRange && !plages.isEmpty();
  for (std::size_t i = 0; i < pages.size(); ++i) {
    if (!plage || plages.contains(static_cast<int>(i + 1))) {
      choisies.push_back(i);
    }
  }
  // A range such as "7-9" on a 4-page report selects nothing and is refused rather than producing
  // an empty job.
  if (plage && choisies.empty()) {
    return Erreur{QStringLiteral("Les pages %1 n'existent pas : le rapport en compte %2.")
                      .arg(plages.toString())
                      .arg(pages.size())
                      .toStdString(),
                  TitreImpression.toStdString()};
  }

  QPainter peintre;
  // Beginning the painter opens the job or the file; a failure here means no page was started.
  if (!peintre.begin(&imprimante)) {
    return echec(choisies.empty() ? 0 : choisies.front(), false);
  }
  for (std::size_t i : choisies) {
    // The first page comes with begin, so newPage is only called before the later ones; with pages
    // 2 and 3 chosen, no blank sheet precedes page 2.
    if (i != choisies.front() && !imprimante.newPage()) {
      peintre.end();
      return echec(i, true);
    }
    DessinerPage(peintre, imprimante, pages[i]);
  }
  // Ending the painter flushes the job or file, and the printer can still report an error
  // afterwards, so both are checked.
  if (!peintre.end() || imprimante.printerState() == QPrinter::Error) {
    return echec(choisies.empty() ? 0 : choisies.back(), true);
  }
  return {};
}

void ImprimeurQt::Appliquer(QPrinter& imprimante, const ReponseImpression& reponse)
{
  // An empty path leaves the output as imprimer set it: the default printer, or a PDF at the
  // proposed name.
  if (!reponse.fichierPdf.isEmpty()) {
    imprimante.setOutputFormat(QPrinter::PdfFormat);
    imprimante.setOutputFileName(reponse.fichierPdf);
  }
  // At least one copy; a range from 3 to 0 becomes setFromTo(3, 3), page 3 alone, since a last
  // page below the first is raised to it.
  imprimante.setCopyCount(std::max(reponse.copies, 1));
  if (reponse.premierePage > 0) {
    imprimante.setPrintRange(QPrinter::PageRange);
    imprimante.setFromTo(reponse.premierePage,
                         std::max(reponse.premierePage, reponse.dernierePage));
  } else {
    imprimante.setPrintRange(QPrinter::AllPages);
  }
}

Resultat<SortieImpression> ImprimeurQt::imprimer(QWidget* parent, const TableauImprimable& tableau,
                                                 const QString& titre, std::int32_t derniere,
                                                 const QString& fichierPropose,
                                                 const std::optional<ReponseImpression>& reponse)
{
  // The default printer is offered first; without one, a PDF file named after the report.
  const QPrinterInfo parDefaut = QPrinterInfo::defaultPrinter();
  // An optional so that the two different QPrinter constructors can build it in place.
  std::optional<QPrinter> imprimante;
  if (parDefaut.isNull()) {
    imprimante.emplace(QPrinter::HighResolution);
    imprimante->setOutputFormat(QPrinter::PdfFormat);
    imprimante->setOutputFileName(fichierPropose);
    imprimante->setPageSize(QPageSize(QPageSize::A4));
  } else {
    imprimante.emplace(parDefaut, QPrinter::HighResolution);
  }
  imprimante->setDocName(titre);
  imprimante->setCreator(QStringLiteral("Oblitrix"));

  // An answer given in advance skips the dialog and the layout made for it; a cancel returns
  // before anything is printed.
  if (reponse.has_value()) {
    if (!reponse->imprimer) {
      return SortieImpression::Abandon;
    }
    Appliquer(*imprimante, *reponse);
  } else {
    // The dialog offers the report's pages as it is laid out on the printer proposed.
    const Resultat<MiseEnPage> mise = Preparer(*imprimante, tableau, titre, 0, derniere);
    if (!mise.ok()) {
      return mise.erreur();
    }
    QPrintDialog dialogue(&*imprimante, parent);
    dialogue.setWindowTitle(QStringLiteral("Imprimer : ") + titre);
    dialogue.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialogue.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialogue.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    dialogue.setOption(QAbstractPrintDialog::PrintShowPageSize, true);
    dialogue.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialogue.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    // At least 1, so the range stays valid for a report with no pages.
    dialogue.setMinMax(1, static_cast<int>(std::max<std::size_t>(mise->pages().size(), 1)));
    if (dialogue.exec() != QDialog::Accepted) {
      return SortieImpression::Abandon;
    }
  }

  const bool pdf = imprimante->outputFormat() == QPrinter::PdfFormat;
  if (pdf) {
    QString chemin = imprimante->outputFileName();
    // A PDF with no path chosen prints nothing; "rapport" becomes "rapport.pdf", while
    // "Rapport.PDF" is kept as it is.
    if (chemin.isEmpty()) {
      return SortieImpression::Abandon;
    }
    if (!chemin.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
      imprimante->setOutputFileName(chemin + QStringLiteral(".pdf"));
    }
  }
  PointeurOccupe occupe;
  // ImprimerGrille lays the report out again with the paper and settings the dialog or answer
  // left, so the pages printed follow the printer finally chosen.
  const Statut statut = ImprimerGrille(*imprimante, tableau, titre, 0, derniere);
  if (!statut.ok()) {
    return statut.erreur();
  }
  return pdf ? SortieImpression::FichierPdf : SortieImpression::Imprimante;
}

} // namespace oblitrix
