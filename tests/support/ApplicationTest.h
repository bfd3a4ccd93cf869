// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/BoiteMessage.h"
#include "app/Demarrage.h"
#include "app/DialogueImpression.h"
#include "app/FrmTimbres.h"
#include "app/Parametres.h"

#include <QApplication>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

// Failures show the texts themselves.
inline void PrintTo(const QString& texte, std::ostream* flux)
{
  *flux << '"' << texte.toStdString() << '"';
}

namespace oblitrix::test {

// One application for the whole test program, without a display, without a print server and
// with its settings in a folder of its own, made before the first test. Including this header
// is enough: it registers itself with GoogleTest.
class ApplicationTest : public ::testing::Environment
{
public:
  void SetUp() override
  {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
      qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qputenv("XDG_CONFIG_HOME", configuration_.path().toUtf8());
    // No print server: a print command offers its PDF file, never a real printer's queue.
    qputenv("CUPS_SERVER", "/nonexistent/cups.sock");
    if (QApplication::instance() == nullptr) {
      static int argc = 1;
      static char nom[] = "oblitrix-test";
      static char* argv[] = {nom, nullptr};
      application_ = new QApplication(argc, argv);
    }
    QApplication::setQuitOnLastWindowClosed(false);
    PreparerApplication();
    // Tests that read or write settings give their own folder; the others never touch the
    // settings of the person running them.
    Parametres::utiliserDossier(configuration_.path());
    BoiteMessage::setSansAffichage(true);
    DialogueImpression::setSansAffichage(true);
    // A day in the year of the shipped tariffs: no run depends on the real date; a test of the
    // date rules sets its own.
    FrmTimbres::remplacerHorloge([] { return DateCivile{2026, 6, 15}; });
  }

  void TearDown() override
  {
    delete application_;
    application_ = nullptr;
  }

private:
  QTemporaryDir configuration_;
  QApplication* application_ = nullptr;
};

inline ::testing::Environment* const applicationTest =
    ::testing::AddGlobalTestEnvironment(new ApplicationTest);

} // namespace oblitrix::test
