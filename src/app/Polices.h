// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QString>

class QTableView;
class QWidget;

namespace oblitrix {

// Sizes that follow the desktop's font: the program's larger faces as a multiple of it, a text
// kept whole in a field, the rows of a grid as high as its text.
class Polices
{
public:
  // The same face, this many times larger (the weight and the price are half as large again as
  // the other texts).
  static QFont agrandie(QFont police, double facteur);
  // A text that would not fit takes a smaller size rather than being cut (the widest word, for a
  // text that wraps): from the control's font at facteur times base, down to 6 points.
  static void ajusterALaLargeur(QWidget* controle, const QFont& base, double facteur,
                                const QString& contenu, int largeur);
  // The rows of a grid as high as a line of its font, with a little room.
  static void ajusterLignes(QTableView* grille);
};

} // namespace oblitrix
