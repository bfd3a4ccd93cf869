// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QSocketNotifier;

namespace oblitrix {

// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal on the user-interface thread, so that the
// closing sequence (and the saving of the stock) runs when the system asks the program to end.
class SignalArret : public QObject
{
  Q_OBJECT

public:
  explicit SignalArret(QObject* parent = nullptr);
  ~SignalArret() override;

signals:
  void arretDemande();

private:
  QSocketNotifier* notificateur_ = nullptr;
};

} // namespace oblitrix
