// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <vector>

class QTableView;

namespace oblitrix {

// Shares a table view's width among its columns in fixed proportions, whatever width the layout
// gives the view and whatever the font: the grid keeps the look of its columns at every size,
// and a report printed from the view's widths keeps their proportions. A hidden column takes no
// share.
class ColonnesProportionnelles : public QObject
{
  Q_OBJECT

public:
  // poids: one weight a column, in order. The view has its model already.
  ColonnesProportionnelles(QTableView* vue, std::vector<int> poids);

  // Shares the width again (the view's size or its hidden columns changed).
  void repartir();

protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
  QPointer<QTableView> vue_;
  std::vector<int> poids_;
};

} // namespace oblitrix
