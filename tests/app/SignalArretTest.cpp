// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SignalArret.h"

#include "support/ApplicationTest.h"

#include <QSignalSpy>
#include <csignal>

namespace oblitrix {
namespace {

TEST(SignalArretTest, TermEtHangUpDemandentLaSequenceDeFermeture)
{
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(signal);
    SignalArret arret;
    QSignalSpy demandes(&arret, &SignalArret::arretDemande);
    std::raise(signal);
    EXPECT_TRUE(demandes.wait(5000));
  }
}

} // namespace
} // namespace oblitrix
