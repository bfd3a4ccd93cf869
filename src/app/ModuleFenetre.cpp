// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ModuleFenetre.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace oblitrix {

QStringList EmplacementsModule(const QString& nom, const QString& enConstruction)
{
  // The program's own folder, independent of the current folder.
  const QDir dossier(QCoreApplication::applicationDirPath());
  // cleanPath removes the ".." a relative modules folder may carry. The private folder comes
  // before the program's folder, and the build tree comes last.
  QStringList emplacements{
      QDir::cleanPath(dossier.filePath(QStringLiteral(OBLITRIX_MODULES_RELATIF "/") + nom)),
      dossier.filePath(nom)};
  if (!enConstruction.isEmpty()) {
    emplacements.append(enConstruction);
  }
  return emplacements;
}

QFunctionPointer ChargerFabrique(const QStringList& emplacements, const char* symbole,
                                 const QString& module, QString& raison)
{
  for (const QString& chemin : emplacements) {
    // A missing place is skipped without setting raison, so raison stays as given when no place
    // exists.
    if (!QFileInfo(chemin).isFile()) {
      continue;
    }
    QLibrary bibliotheque(chemin);
    if (!bibliotheque.load()) {
      raison = bibliotheque.errorString();
      continue;
    }
    // The first library exporting symbole wins. The QLibrary object going away does not unload it,
    // so the factory's code stays loaded.
    if (QFunctionPointer fabrique = bibliotheque.resolve(symbole)) {
      return fabrique;
    }
    raison = QStringLiteral("%1 n'est pas %2").arg(QDir::toNativeSeparators(chemin), module);
  }
  return nullptr;
}

} // namespace oblitrix
