// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tariffs/Plateforme.h"

class QWidget;

namespace oblitrix {

class SonClic;

// What the models ask of the window system, done with Qt: the click, the focus, the busy
// pointer and the messages.
class PlateformeQt final : public Plateforme
{
public:
  PlateformeQt(QWidget& fenetre, SonClic& son);
  ~PlateformeQt() override;

  void SonBouton() override;
  void DonnerFocus(std::string_view controle) override;
  void PointeurOccupe(bool occupe) override;
  void Message(std::string_view texte, std::string_view titre) override;

private:
  QWidget& fenetre_;
  SonClic& son_;
  int pointeursOccupes_ = 0;
};

} // namespace oblitrix
