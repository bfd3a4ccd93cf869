// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

#include <QString>

#include "update/ModeRelance.h"

namespace oblitrix {

// The running instance seen through its lock file: busy while a live process holds it.
class VerrouInstanceQt : public InstanceEnCours
{
public:
  explicit VerrouInstanceQt(QString cheminVerrou);
  bool Occupee() override;
  void Patienter(std::chrono::milliseconds duree) override;

private:
  QString cheminVerrou_;
};

// Programs started detached, so that they outlive this one.
class ProcessusQt : public Processus
{
public:
  // terminer: how this program ends at once; by default, leaving the event loop.
  explicit ProcessusQt(std::function<void()> terminer = {});
  bool Demarrer(const std::filesystem::path& programme,
                const std::vector<std::string>& arguments) override;
  void Terminer() override;

private:
  std::function<void()> terminer_;
};

// The relaunch mode "/U" of the program at cheminExecutable, the running instance known by its
// lock file. Returns the process's exit status.
int ExecuterModeRelance(const QString& cheminExecutable, const QString& cheminVerrou);

// The same for the program started with "/U": the lock is the one its normal start takes in the
// data folder it would use.
int ExecuterModeRelance(const QString& cheminExecutable);

} // namespace oblitrix
