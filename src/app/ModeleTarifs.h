// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/ModeleGrille.h"

namespace oblitrix {

class TableauTarifs;

// A tariff table, or the destination table, as its grid on the tariffs tab shows it: the
// headings of row 0 as captions, the prices to the right, the destination names to the left.
class ModeleTarifs : public ModeleGrille
{
  Q_OBJECT

public:
  // destinations: the table of zones, whose cells are names and codes.
  explicit ModeleTarifs(bool destinations, QObject* parent = nullptr);

  // Takes the table as it is now.
  void actualiser(const TableauTarifs& tableau);

protected:
  Qt::Alignment alignement(int ligne, int colonne) const override;

private:
  bool destinations_;
};

} // namespace oblitrix
