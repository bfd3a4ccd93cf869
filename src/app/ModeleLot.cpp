// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ModeleLot.h"

#include "base/Nombres.h"
#include "solver/Lot.h"
#include "solver/PlanLot.h"
#include "stock/AnnulationDiminution.h"

namespace oblitrix {

ModeleLot::ModeleLot(Lot& lot, QObject* parent) : ModeleGrille(parent), lot_(lot)
{
  // With no plan, the Affranchissement column stays empty until a plan is given.
  definirBulles(true);
  actualiser(nullptr);
}

void ModeleLot::actualiser(const PresentationPlan* presentation)
{
  std::vector<QStringList> lignes;
  // Grid row j is line j of the batch, both from 0, with no caption row in the batch.
  for (std::size_t j = 0; j < lot_.lignes().size(); ++j) {
    const LigneLot& l = lot_.lignes()[j];
    QString affranchissement;
    if (presentation != nullptr) {
      const std::string texte = presentation->Affranchissements(j);
      // A plan that frankings no envelope of the line shows that in words rather than as a blank
      // cell.
      affranchissement = texte.empty() ? QStringLiteral("aucune enveloppe affranchie")
                                       : QString::fromStdString(texte);
    }
    lignes.push_back({QString::number(l.nombre), QString::fromStdString(TexteEnvoiCourt(l.envoi)),
                      QString::fromStdString(FormatDeuxDecimales(l.prix()) + " €"),
                      affranchissement});
  }
  remplacer({QStringLiteral("Nombre"), QStringLiteral("Envoi"), QStringLiteral("Prix"),
             QStringLiteral("Affranchissement")},
            std::move(lignes));
}

Qt::ItemFlags ModeleLot::flags(const QModelIndex& index) const
{
  Qt::ItemFlags drapeaux = ModeleGrille::flags(index);
  if (index.isValid() && index.column() == ColonneNombre) {
    drapeaux |= Qt::ItemIsEditable;
  }
  return drapeaux;
}

QVariant ModeleLot::data(const QModelIndex& index, int role) const
{
  // The editor starts from the count as an integer, not from its displayed text.
  if (role == Qt::EditRole && index.isValid() && index.column() == ColonneNombre &&
      static_cast<std::size_t>(index.row()) < lot_.lignes().size()) {
    return lot_.lignes()[static_cast<std::size_t>(index.row())].nombre;
  }
  return ModeleGrille::data(index, role);
}

bool ModeleLot::setData(const QModelIndex& index, const QVariant& valeur, int role)
{
  if (role != Qt::EditRole || !index.isValid() || index.column() != ColonneNombre ||
      static_cast<std::size_t>(index.row()) >= lot_.lignes().size()) {
    return false;
  }
  bool entier = false;
  // Blanks around are allowed (" 12 " gives 12), while "12.5", "abc" or an empty text are refused;
  // a refusal leaves the batch untouched and sends no signal.
  const int nombre = valeur.toString().trimmed().toInt(&entier);
  if (!entier || nombre < 1 || nombre > Lot::NombreMaximum) {
    return false;
  }
  // The grid's own copy is not changed here; it shows the new count only when actualiser runs
  // again, which nombreModifie lets the owner do.
  lot_.changerNombre(static_cast<std::size_t>(index.row()), nombre);
  emit nombreModifie();
  return true;
}

Qt::Alignment ModeleLot::alignement(int ligne, int colonne) const
{
  // Column 2, the price, is right-aligned whatever its text, suffix " €" included.
  return colonne == ColonneNombre || colonne == 2 ? Qt::AlignRight | Qt::AlignVCenter
                                                  : ModeleGrille::alignement(ligne, colonne);
}

} // namespace oblitrix
