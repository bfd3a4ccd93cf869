// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QString>
#include <gtest/gtest.h>

namespace oblitrix::test {

// The text of a PDF as pdftotext lays it out, to check what a printed report says.
inline QString TexteDuPdf(const QString& chemin)
{
  QProcess pdftotext;
  pdftotext.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), chemin, QStringLiteral("-")});
  if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0) {
    ADD_FAILURE() << "pdftotext n'a pas lu " << chemin.toStdString();
    return {};
  }
  return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

} // namespace oblitrix::test
