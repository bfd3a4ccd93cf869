// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/ChargeurModules.h"
#include "update/InterfacesMiseAJour.h"

#include <string>

namespace oblitrix {

// What the update needs from Qt: the transfers, the connection state and the settings the window
// saved. It lives in a run-time module of its own, loaded at the first update by the window and
// by `oblitrix-cli mise-a-jour`, so that no other command loads Qt and no start of the window
// loads Qt Network.
class PlateformeMaj
{
public:
  virtual ~PlateformeMaj() = default;
  virtual Transfert& transfert() = 0;
  virtual EtatConnexion& connexion() = 0;
  virtual std::string Utilisateur() = 0;
  virtual std::string MotDePasse() = 0;
  virtual std::string Adresse() = 0;
  virtual bool PaquetDistribution() = 0;
};

// The module's one entry point: a new platform, owned by the caller.
using FabriquePlateformeMaj = PlateformeMaj* (*)();
inline constexpr DescriptionModule ModuleMiseAJour{"oblitrix-maj.so", "le module réseau d'Oblitrix",
                                                   "oblitrix_creer_plateforme_maj"};

} // namespace oblitrix
