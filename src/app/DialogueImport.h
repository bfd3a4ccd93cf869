// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QStringList>

namespace oblitrix {

struct PlanImport;

// Shows what importing a CSV file would do to the stock (rows added, replaced, taken out,
// refused with their line and reason) and asks before the stock is replaced.
class DialogueImport : public QDialog
{
  Q_OBJECT

public:
  DialogueImport(const PlanImport& plan, const QString& chemin, QWidget* parent = nullptr);

  // True when the user chose to replace the stock. A plan with no row to import only informs.
  static bool demander(QWidget* parent, const PlanImport& plan, const QString& chemin);

  // The next dialogs are answered with these choices, in order, after being built but
  // without being shown.
  static void definirProchaineReponse(bool remplacer);
  // The rows of the last preview built, one "line<TAB>effect<TAB>detail" each, and its summary.
  static const QStringList& dernierApercu();
  static const QString& dernierResume();
  static void oublier();
};

} // namespace oblitrix
