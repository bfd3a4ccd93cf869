// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tariffs/Destinations.h"
#include "tariffs/Tarifs.h"
#include "update/InterfacesMiseAJour.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace oblitrix::test {

// The program's tables as the update sees them: the tariffs and destinations of a data folder,
// read as the window reads them, and the update's calls counted.
class DonneesFictives : public DonneesProgramme
{
public:
  explicit DonneesFictives(std::filesystem::path dossier) : dossier_(std::move(dossier))
  {
    // The date the update compares with: unreadable files would make every offer look new.
    EXPECT_TRUE(tarifs.Lirelestarifs(dossier_).ok()) << dossier_;
  }

  std::string DateTarifs() const override { return tarifs.Datetarif; }
  Statut RelireDonnees() override
  {
    ++relectures;
    const Resultat<Avertissements> lues = destinations.LireLesDestinations(dossier_);
    if (!lues)
      return lues.erreur();
    return tarifs.Lirelestarifs(dossier_);
  }
  bool PreparerFin() override
  {
    ++preparations;
    return finPossible;
  }

  Tarifs tarifs;
  Destinations destinations;
  int relectures = 0;
  int preparations = 0;
  // What closing answers: false as when the stock could not be saved.
  bool finPossible = true;

private:
  std::filesystem::path dossier_;
};

} // namespace oblitrix::test
