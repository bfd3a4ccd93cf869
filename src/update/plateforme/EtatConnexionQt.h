// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "update/InterfacesMiseAJour.h"

namespace oblitrix {

// The connection state the system reports. A server on this very machine is always reachable,
// and a system that cannot tell counts as connected.
class EtatConnexionQt : public EtatConnexion
{
public:
  bool EstConnecte(const std::string& adresse) override;
};

} // namespace oblitrix
