// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "update/InterfacesMiseAJour.h"

#include <string>

namespace oblitrix::cli {

// What the update needs from Qt: the transfers, the connection state and the settings the window
// saved. It lives in a module of its own, loaded by `mise-a-jour` only, so that no other command
// loads Qt.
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
inline constexpr const char* SymboleFabriquePlateformeMaj = "oblitrix_creer_plateforme_maj";

} // namespace oblitrix::cli
