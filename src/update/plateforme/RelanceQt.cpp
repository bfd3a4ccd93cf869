// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/plateforme/RelanceQt.h"

#include "base/DossierDonnees.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QStringList>
#include <QThread>

namespace oblitrix {

VerrouInstanceQt::VerrouInstanceQt(QString cheminVerrou) : cheminVerrou_(std::move(cheminVerrou)) {}

bool VerrouInstanceQt::Occupee()
{
  QLockFile verrou(cheminVerrou_);
  // A lock left by a process that no longer runs is taken over at once.
  verrou.setStaleLockTime(0);
  if (verrou.tryLock(0)) {
    verrou.unlock();
    return false;
  }
  // Only a lock truly held means another instance; a folder we cannot use does not.
  return verrou.error() == QLockFile::LockFailedError;
}

void VerrouInstanceQt::Patienter(std::chrono::milliseconds duree)
{
  QThread::msleep(static_cast<unsigned long>(duree.count()));
}

ProcessusQt::ProcessusQt(std::function<void()> terminer) : terminer_(std::move(terminer)) {}

bool ProcessusQt::Demarrer(const std::filesystem::path& programme,
                           const std::vector<std::string>& arguments)
{
  QStringList liste;
  for (const std::string& argument : arguments)
    liste << QString::fromStdString(argument);
  return QProcess::startDetached(QFile::decodeName(programme.c_str()), liste);
}

void ProcessusQt::Terminer()
{
  if (terminer_)
    terminer_();
  else
    QCoreApplication::exit(0);
}

int ExecuterModeRelance(const QString& cheminExecutable, const QString& cheminVerrou)
{
  VerrouInstanceQt instance(cheminVerrou);
  ProcessusQt processus;
  const IssueRelance issue =
      ExecuterRelance(std::filesystem::path(QFile::encodeName(cheminExecutable).toStdString()),
                      instance, processus);
  return issue.demarre ? 0 : 1;
}

int ExecuterModeRelance(const QString& cheminExecutable)
{
  // "/U" alone on the command line: the data folder is the one of a start without option.
  const Resultat<std::filesystem::path> dossier =
      ResoudreDossierDonnees(EmplacementsDuProgramme(std::nullopt));
  const QString verrou =
      dossier ? QDir(QFile::decodeName(dossier->c_str())).filePath(QStringLiteral(".oblitrix.lock"))
              : QString();
  return ExecuterModeRelance(cheminExecutable, verrou);
}

} // namespace oblitrix
