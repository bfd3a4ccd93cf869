// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/ModeleGrille.h"

#include <QColor>

namespace oblitrix {

class StockTimbres;
class Tarifs;

// The stock as the grid GrilleTimbres shows it: "€", "F", "Qtté" and "Valeur permanente" over
// the 99 stamp rows (grid row r - 1 is stamp row r), the quantities on a background of their
// own. A refused row is shown as the file holds it, in red, its reason in each cell's tool tip;
// a permanent-validity row tells in its tool tip what its stamp is worth today, and why.
class ModeleStock : public ModeleGrille
{
  Q_OBJECT

public:
  ModeleStock(const StockTimbres& stock, const Tarifs& tarifs, QObject* parent = nullptr);

  // Takes the stock as it is now.
  void actualiser();
  // The background of the quantity column (white on a light desktop) and the text of a refused
  // row (dark red on a light desktop).
  void definirCouleurs(const QColor& fondQuantites, const QColor& texteRefus);

  // A row marked "À garder" shows « À garder » in its last column, in grey italics.
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

protected:
  Qt::Alignment alignement(int ligne, int colonne) const override;
  QVariant autreDonnee(int ligne, int colonne, int role) const override;

private:
  const StockTimbres& stock_;
  const Tarifs& tarifs_;
  QColor fondQuantites_;
  QColor texteRefus_;
};

} // namespace oblitrix
