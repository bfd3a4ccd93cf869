// SPDX-License-Identifier: GPL-3.0-or-later
// Printing on Qt's print support: the module the window loads at its first print.
#include "app/ImprimeurQt.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT oblitrix::Imprimeur* oblitrix_creer_imprimeur()
{
  return new oblitrix::ImprimeurQt();
}
