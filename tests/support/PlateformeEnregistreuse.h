// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tariffs/Plateforme.h"

#include <string>
#include <string_view>
#include <vector>

namespace oblitrix::test {

// Records what the models ask of the window: each kind of request apart, and all of them in
// the order they came.
class PlateformeEnregistreuse : public Plateforme
{
public:
  void SonBouton() override
  {
    ++sons;
    appels.emplace_back("son");
  }
  void DonnerFocus(std::string_view controle) override
  {
    focus = controle;
    appels.push_back("focus " + std::string(controle));
  }
  void PointeurOccupe(bool occupe) override
  {
    pointeur.push_back(occupe);
    appels.emplace_back(occupe ? "occupé" : "normal");
  }
  void Message(std::string_view texte, std::string_view) override
  {
    messages.emplace_back(texte);
    appels.emplace_back(texte);
  }

  int sons = 0;
  std::string focus;
  std::vector<bool> pointeur;
  std::vector<std::string> messages;
  std::vector<std::string> appels;
};

} // namespace oblitrix::test
