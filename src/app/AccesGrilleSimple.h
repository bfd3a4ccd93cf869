// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleWidget>
#include <vector>

namespace oblitrix {

class GrilleSimple;

// What a screen reader sees of a GrilleSimple: a list whose items are the rows, each read as
// its captions and values ("Valeur : 3,47, Nombre : 1…"), the current row selected and focused.
class AccesGrilleSimple : public QAccessibleWidget
{
public:
  explicit AccesGrilleSimple(GrilleSimple* grille);
  ~AccesGrilleSimple() override;

  // Makes Qt ask this class for every grid; once per process is enough.
  static void installer();

  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* enfant) const override;
  QAccessibleInterface* focusChild() const override;
  QAccessibleInterface* childAt(int x, int y) const override;

  GrilleSimple* grille() const;
  // The row read as one sentence, over the visible columns.
  QString texteLigne(int ligne) const;

private:
  // The rows' interfaces, made when first asked for and kept: Qt refers to them by number.
  mutable std::vector<QAccessible::Id> lignes_;
};

} // namespace oblitrix
