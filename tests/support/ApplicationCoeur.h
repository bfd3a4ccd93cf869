// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>

namespace oblitrix::test {

// The one event loop of a test program without windows (network, processes, timers), made at
// its first use and kept to the end.
inline QCoreApplication& Application()
{
  static int argc = 1;
  static char nom[] = "oblitrix-test";
  static char* argv[] = {nom, nullptr};
  static QCoreApplication application(argc, argv);
  return application;
}

} // namespace oblitrix::test
