// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFunctionPointer>
#include <QString>
#include <QStringList>

// The window's modules (the click's sound, the printing), loaded at their first use so that
// their Qt libraries are not paid for at every start. Each lives in the program's private
// folder of modules, or beside the program (the build tree, a portable copy): both found from
// the program's real location, never from the current folder or the environment.
namespace oblitrix {

// Where the module named nom is looked for, in order; enConstruction, when not empty, is its
// place in the build tree, for the test programs that live in other folders.
QStringList EmplacementsModule(const QString& nom, const QString& enConstruction);

// The factory exported under symbole by the first of these places that holds a library
// exporting it, loaded for the program's life (the code the factory makes lives in it); null
// when none does, with the last reason in raison. module names it in that reason ("le module
// d'impression d'Oblitrix").
QFunctionPointer ChargerFabrique(const QStringList& emplacements, const char* symbole,
                                 const QString& module, QString& raison);

} // namespace oblitrix
