// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/Lot.h"

#include <algorithm>

#include "base/Nombres.h"
#include "stock/AnnulationDiminution.h"

namespace oblitrix {

std::string LigneLot::description() const
{
  return TexteEnvoiCourt(envoi) + " à " + FormatDeuxDecimales(envoi.prix) + " €";
}

void Lot::ajouterEnvoi(const EnvoiJournal& envoi, int nombre)
{
  for (LigneLot& l : lignes_) {
    if (l.envoi == envoi) {
      l.nombre = std::clamp(l.nombre + nombre, 1, NombreMaximum);
      return;
    }
  }
  int numero = 0;
  for (const LigneLot& l : lignes_) {
    numero = std::max(numero, l.numero);
  }
  lignes_.push_back({envoi, std::clamp(nombre, 1, NombreMaximum), numero + 1});
}

void Lot::changerNombre(std::size_t i, int nombre)
{
  if (i < lignes_.size()) {
    lignes_[i].nombre = std::clamp(nombre, 1, NombreMaximum);
  }
}

void Lot::retirer(std::size_t i)
{
  if (i < lignes_.size()) {
    lignes_.erase(lignes_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

long long Lot::nombreEnveloppes() const
{
  long long total = 0;
  for (const LigneLot& l : lignes_) {
    total += l.nombre;
  }
  return total;
}

std::string TexteEnveloppes(long long nombre)
{
  return std::to_string(nombre) + (nombre == 1 ? " enveloppe" : " enveloppes");
}

} // namespace oblitrix
