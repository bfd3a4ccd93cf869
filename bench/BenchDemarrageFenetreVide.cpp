// SPDX-License-Identifier: GPL-3.0-or-later
// The references for the start-up benchmark: an empty Qt window of the same size, shown, then
// the program ends at once. With --texte the window holds one line of text in the program's
// face, which costs it what any window with text pays: the font system read and one face loaded.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <cstring>

int main(int argc, char* argv[])
{
  QApplication application(argc, argv);
  QWidget fenetre;
  fenetre.setFixedSize(634, 497);
  if (argc > 1 && std::strcmp(argv[1], "--texte") == 0) {
    QFont police(QStringLiteral("DejaVu Sans"));
    police.setPointSizeF(8);
    auto* ligne = new QLabel(QStringLiteral("Affranchissement d'une lettre à 20 g"), &fenetre);
    ligne->setFont(police);
    ligne->adjustSize();
  }
  fenetre.show();
  QTimer::singleShot(0, &application, &QApplication::quit);
  return application.exec();
}
