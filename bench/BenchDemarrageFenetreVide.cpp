// SPDX-License-Identifier: GPL-3.0-or-later
// The reference for the start-up benchmark: an empty Qt window of the same size, shown, then
// the program ends at once.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char* argv[])
{
  QApplication application(argc, argv);
  QWidget fenetre;
  fenetre.setFixedSize(634, 497);
  fenetre.show();
  QTimer::singleShot(0, &application, &QApplication::quit);
  return application.exec();
}
