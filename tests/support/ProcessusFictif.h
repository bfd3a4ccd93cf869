// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/DossierTemporaire.h"
#include "update/InterfacesMiseAJour.h"

#include <filesystem>
#include <string>
#include <vector>

namespace oblitrix::test {

// Starts nothing and ends nothing: records what the update would have started, and how many
// times it would have ended the program.
class ProcessusFictif : public Processus
{
public:
  struct Demarrage
  {
    std::filesystem::path programme;
    std::vector<std::string> arguments;
    std::string contenu; // the program file as it was when started, when noterContenu
  };

  bool Demarrer(const std::filesystem::path& programme,
                const std::vector<std::string>& arguments) override
  {
    demarrages.push_back({programme, arguments, noterContenu ? lireFichier(programme) : ""});
    return demarrageReussi;
  }
  void Terminer() override { ++terminaisons; }

  std::vector<Demarrage> demarrages;
  int terminaisons = 0;
  // What a start answers: false as when the system cannot start the program.
  bool demarrageReussi = true;
  bool noterContenu = false;
};

} // namespace oblitrix::test
