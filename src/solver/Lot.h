// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "stock/JournalStock.h"

// A batch ("Plusieurs envois"): lines of identical envelopes, each an item as the postage tab
// describes it, priced, with its number of envelopes. Identical envelopes are one line.
namespace oblitrix {

struct LigneLot
{
  EnvoiJournal envoi; // the item as the postage tab described it, its price included
  int nombre = 0;     // envelopes
  int numero = 0;     // where the line came from (its line in a batch file), from 1

  double prix() const { return envoi.prix; }
  // "Lettre France Verte 20 g à 1,52 €".
  std::string description() const;
};

class Lot
{
public:
  static constexpr int NombreMaximum = 9999; // envelopes of one line

  void ajouter(LigneLot ligne) { lignes_.push_back(std::move(ligne)); }
  // The item with `nombre` envelopes: added to the line of the same item, or as a new last
  // line numbered after the others; a count stays between 1 and NombreMaximum.
  void ajouterEnvoi(const EnvoiJournal& envoi, int nombre);
  // Changes the count of line i (from 0), between 1 and NombreMaximum.
  void changerNombre(std::size_t i, int nombre);
  void retirer(std::size_t i);
  void vider() { lignes_.clear(); }

  const std::vector<LigneLot>& lignes() const { return lignes_; }
  bool vide() const { return lignes_.empty(); }
  // Every envelope of the batch.
  long long nombreEnveloppes() const;

private:
  std::vector<LigneLot> lignes_;
};

// "1 enveloppe", "18 enveloppes".
std::string TexteEnveloppes(long long nombre);

} // namespace oblitrix
