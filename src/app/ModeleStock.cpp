// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ModeleStock.h"

#include "stock/ControleStock.h"
#include "stock/StockTimbres.h"
#include "tariffs/CodesPermanents.h"

namespace oblitrix {

ModeleStock::ModeleStock(const StockTimbres& stock, const Tarifs& tarifs, QObject* parent)
    : ModeleGrille(parent), stock_(stock), tarifs_(tarifs), fondQuantites_(Qt::white),
      texteRefus_(Qt::darkRed)
{
  actualiser();
}

void ModeleStock::actualiser()
{
  // Stock row 0 holds the captions, hence the extra row: stamp row r becomes grid row r - 1.
  copier(stock_, StockTimbres::NombreLignes + 1, StockTimbres::NombreColonnes);
}

void ModeleStock::definirCouleurs(const QColor& fondQuantites, const QColor& texteRefus)
{
  // Nothing is sent when both colours stay, and a change repaints only backgrounds and text
  // colours, over the whole grid.
  if (fondQuantites != fondQuantites_ || texteRefus != texteRefus_) {
    fondQuantites_ = fondQuantites;
    texteRefus_ = texteRefus;
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                     {Qt::BackgroundRole, Qt::ForegroundRole});
  }
}

Qt::Alignment ModeleStock::alignement(int, int colonne) const
{
  // Only the permanent-value column, which holds labels, is left-aligned.
  return (colonne == StockTimbres::ColonnePermanente ? Qt::AlignLeft : Qt::AlignRight) |
         Qt::AlignVCenter;
}

// Tool tips are off in this model, so every cell's tool tip comes here. The grid row is shifted by
// 1 to reach the stock row.
QVariant ModeleStock::autreDonnee(int ligne, int colonne, int role) const
{
  if (role == Qt::BackgroundRole && colonne == StockTimbres::ColonneQuantite) {
    return fondQuantites_;
  }
  if (role != Qt::ToolTipRole && role != Qt::ForegroundRole) {
    return {};
  }
  const std::optional<RefusLigneStock> refus = RefusDeLaLigne(stock_.ligne(ligne + 1));
  if (role == Qt::ForegroundRole) {
    return refus ? QVariant(texteRefus_) : QVariant();
  }
  // An accepted row's tip explains its permanent-validity label; no explanation means no tip.
  if (!refus) {
    const std::string explication =
        ExplicationDuLibelle(stock_.cellule(ligne + 1, StockTimbres::ColonnePermanente), tarifs_);
    return explication.empty() ? QVariant() : QVariant(QString::fromStdString(explication));
  }
  // A refused row gives the same reason, with the column at fault, in every one of its cells.
  return QStringLiteral("Ligne refusée, gardée telle quelle et non utilisée : %1 (colonne %2)")
      .arg(QString::fromStdString(refus->raison),
           QString::fromStdString(NomColonneStock(refus->colonne)));
}

} // namespace oblitrix
