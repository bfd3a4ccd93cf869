// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SignalArret.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace oblitrix {

namespace {

int tuyau[2] = {-1, -1};

void recevoir(int)
{
  // Only what is safe inside a signal handler: one byte down the socket.
  const char octet = 1;
  [[maybe_unused]] const auto ecrit = ::write(tuyau[0], &octet, 1);
}

} // namespace

SignalArret::SignalArret(QObject* parent) : QObject(parent)
{
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, tuyau) != 0) {
    return;
  }
  notificateur_ = new QSocketNotifier(tuyau[1], QSocketNotifier::Read, this);
  connect(notificateur_, &QSocketNotifier::activated, this, [this] {
    char octet = 0;
    [[maybe_unused]] const auto lu = ::read(tuyau[1], &octet, 1);
    emit arretDemande();
  });
  struct sigaction action = {};
  action.sa_handler = recevoir;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    ::sigaction(signal, &action, nullptr);
  }
}

SignalArret::~SignalArret()
{
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    ::sigaction(signal, &action, nullptr);
  }
  delete notificateur_;
  for (int& fd : tuyau) {
    if (fd >= 0) {
      ::close(fd);
      fd = -1;
    }
  }
}

} // namespace oblitrix
