// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace oblitrix {

// What the models ask of the window system and cannot do themselves. The window, the command
// line and the tests each give their own.
class Plateforme
{
public:
  virtual ~Plateforme() = default;

  // The click of a command (silent when the button sounds are off).
  virtual void SonBouton() = 0;
  // Gives the keyboard focus to a control named by its objectName ("ComboDomTom"…).
  virtual void DonnerFocus(std::string_view controle) = 0;
  // The busy pointer on (true) or back to normal (false).
  virtual void PointeurOccupe(bool occupe) = 0;
  // A message box with an OK button.
  virtual void Message(std::string_view texte, std::string_view titre) = 0;
};

// Does nothing: for computations without a window.
class PlateformeMuette final : public Plateforme
{
public:
  void SonBouton() override {}
  void DonnerFocus(std::string_view) override {}
  void PointeurOccupe(bool) override {}
  void Message(std::string_view, std::string_view) override {}
};

} // namespace oblitrix
