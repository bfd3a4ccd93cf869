// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Resultat.h"
#include "stock/StockTimbres.h"

#include <cstddef>
#include <string>
#include <vector>

namespace oblitrix {

// What importing a CSV file would do to the stock, shown to the user before anything changes.
// The file becomes the whole stock, in its order: a file row whose stamp (same euro and franc
// values, or same permanent-validity label) was already in the stock replaces that row, the
// others are added, and stock rows the file does not hold are taken out.
struct PlanImport
{
  struct Ligne
  {
    int numero = 0;     // line of the file
    int ligneStock = 0; // row of the current stock (0: none)
    StockTimbres::Ligne ancienne;
    StockTimbres::Ligne nouvelle;
  };
  struct Refus
  {
    int numero = 0;
    std::string raison;
  };

  // How the file's heading was read, one entry a column in its order: "« Quantité » →
  // quantité", "« Remarques » → ignorée".
  std::vector<std::string> colonnes;
  // The rows of the new stock, in the order of the file.
  std::vector<StockTimbres::Ligne> nouveauStock;
  std::vector<Ligne> ajoutees;
  std::vector<Ligne> remplacees; // same stamp, another quantity
  std::vector<Ligne> inchangees; // same stamp, same quantity
  std::vector<Ligne> retirees;   // in the stock, not in the file
  std::vector<Refus> refusees;
  // Refused lines beyond those listed, so that a wrong file does not flood the list.
  std::size_t refusNonDetailles = 0;

  static constexpr std::size_t RefusDetailles = 200;

  std::size_t nombreRefus() const { return refusees.size() + refusNonDetailles; }
  // A file with no stamp accepted never empties the stock.
  bool applicable() const { return !nouveauStock.empty(); }

  // "0,53 € × 10", "2,80 F × 4", "20g prioritaire × 5".
  static std::string Decrire(const StockTimbres::Ligne& ligne);
  // "ajoutées : 1, remplacées : 2, inchangées : 0, retirées : 1, refusées : 0."
  std::string Bilan() const;
  // "Colonnes du fichier : « euros » → valeur en euros ; « Qté » → quantité."
  std::string Colonnes() const;
  // The plan as lines of French text, one a change, for a terminal or a message.
  std::vector<std::string> Texte() const;
};

} // namespace oblitrix
