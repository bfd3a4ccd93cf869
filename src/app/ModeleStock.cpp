// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ModeleStock.h"

#include "stock/StockTimbres.h"

namespace oblitrix {

ModeleStock::ModeleStock(const StockTimbres& stock, QObject* parent)
    : ModeleGrille(parent), stock_(stock), fondQuantites_(Qt::white)
{
  actualiser();
}

void ModeleStock::actualiser()
{
  copier(stock_, StockTimbres::NombreLignes + 1, StockTimbres::NombreColonnes);
}

void ModeleStock::definirFondQuantites(const QColor& fond)
{
  if (fond != fondQuantites_) {
    fondQuantites_ = fond;
    emit dataChanged(index(0, StockTimbres::ColonneQuantite),
                     index(rowCount() - 1, StockTimbres::ColonneQuantite), {Qt::BackgroundRole});
  }
}

Qt::Alignment ModeleStock::alignement(int, int colonne) const
{
  return (colonne == StockTimbres::ColonnePermanente ? Qt::AlignLeft : Qt::AlignRight) |
         Qt::AlignVCenter;
}

QVariant ModeleStock::autreDonnee(int, int colonne, int role) const
{
  if (role == Qt::BackgroundRole && colonne == StockTimbres::ColonneQuantite) {
    return fondQuantites_;
  }
  return {};
}

} // namespace oblitrix
