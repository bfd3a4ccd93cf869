// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QVector>
#include <gtest/gtest.h>

namespace oblitrix::test {

// What pdftotext writes of a PDF with this option ("-layout", "-bbox"); empty, and the test
// failed, when it cannot read it.
inline QString SortieDePdftotext(const QString& option, const QString& chemin)
{
  QProcess pdftotext;
  pdftotext.start(QStringLiteral("pdftotext"), {option, chemin, QStringLiteral("-")});
  if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0) {
    ADD_FAILURE() << "pdftotext n'a pas lu " << chemin.toStdString();
    return {};
  }
  return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

// The text of a PDF as pdftotext lays it out, to check what a printed report says.
inline QString TexteDuPdf(const QString& chemin)
{
  return SortieDePdftotext(QStringLiteral("-layout"), chemin);
}

// One word of a PDF where pdftotext finds it: its page (from 0) and its box in points from the
// sheet's top-left corner.
struct MotDuPdf
{
  int page = 0;
  double gauche = 0;
  double haut = 0;
  double droite = 0;
  double bas = 0;
  QString texte;
};

// The words of a PDF with their boxes, to check where a printed report puts its texts.
inline QVector<MotDuPdf> MotsDuPdf(const QString& chemin)
{
  const QString html = SortieDePdftotext(QStringLiteral("-bbox"), chemin);
  static const QRegularExpression element(
      QStringLiteral("<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                     "yMax=\"([0-9.]+)\">([^<]*)</word>"));
  QVector<MotDuPdf> mots;
  int page = -1;
  for (auto it = element.globalMatch(html); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (m.captured(0).startsWith(QStringLiteral("<page"))) {
      ++page;
      continue;
    }
    QString texte = m.captured(5);
    texte.replace(QStringLiteral("&amp;"), QStringLiteral("&"))
        .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    mots.append({page, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                 m.captured(4).toDouble(), texte});
  }
  return mots;
}

} // namespace oblitrix::test
