// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "update/InterfacesMiseAJour.h"

#include <string>

namespace oblitrix::test {

// The system's connection state as a test sets it; connected unless told otherwise.
class ConnexionFictive : public EtatConnexion
{
public:
  bool EstConnecte(const std::string&) override
  {
    ++questions;
    return connecte;
  }

  bool connecte = true;
  int questions = 0;
};

} // namespace oblitrix::test
