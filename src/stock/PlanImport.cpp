// SPDX-License-Identifier: GPL-3.0-or-later
#include "stock/PlanImport.h"

#include <algorithm>
#include <utility>

namespace oblitrix {

namespace {

std::string quantite(const std::string& texte)
{
  // An empty quantity cell is shown as 0, e.g. "0,53 € × 0".
  return texte.empty() ? std::string("0") : texte;
}

} // namespace

std::string PlanImport::Decrire(const StockTimbres::Ligne& ligne)
{
  std::string valeur;
  // A permanent-validity label wins over the amounts. Otherwise euros and francs are joined, e.g.
  // "1,00 € + 5,00 F × 3". With neither set, the text starts with " × ".
  if (!ligne[StockTimbres::ColonnePermanente].empty()) {
    valeur = ligne[StockTimbres::ColonnePermanente];
  } else {
    if (!ligne[StockTimbres::ColonneEuros].empty()) {
      valeur = ligne[StockTimbres::ColonneEuros] + " €";
    }
    if (!ligne[StockTimbres::ColonneFrancs].empty()) {
      valeur += (valeur.empty() ? "" : " + ") + ligne[StockTimbres::ColonneFrancs] + " F";
    }
  }
  return valeur + " × " + quantite(ligne[StockTimbres::ColonneQuantite]);
}

std::string PlanImport::Bilan() const
{
  return "ajoutées : " + std::to_string(ajoutees.size()) +
         ", remplacées : " + std::to_string(remplacees.size()) +
         ", inchangées : " + std::to_string(inchangees.size()) +
         ", retirées : " + std::to_string(retirees.size()) +
         ", refusées : " + std::to_string(nombreRefus()) + ".";
}

std::string PlanImport::Colonnes() const
{
  std::string texte = "Colonnes du fichier : ";
  // Entries after the first are preceded by " ; ", and the list ends with a full stop.
  for (std::size_t i = 0; i < colonnes.size(); ++i) {
    texte += (i == 0 ? "" : " ; ") + colonnes[i];
  }
  return texte + ".";
}

std::vector<std::string> PlanImport::Texte() const
{
  // In the order of the file, so that the user can follow it line by line.
  std::vector<std::pair<int, std::string>> parLigne;
  // Unchanged rows are not listed line by line; they appear only as a count in Bilan().
  for (const Ligne& l : ajoutees) {
    parLigne.emplace_back(l.numero, "ajoutée : " + Decrire(l.nouvelle));
  }
  for (const Ligne& l : remplacees) {
    parLigne.emplace_back(l.numero,
                          "remplacée : " + Decrire(l.ancienne) + " devient " + Decrire(l.nouvelle));
  }
  for (const Refus& r : refusees) {
    parLigne.emplace_back(r.numero, "refusée : " + r.raison);
  }
  // The sort is stable, so entries with the same file line keep the order they were pushed in:
  // added, then replaced, then refused.
  std::stable_sort(parLigne.begin(), parLigne.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> texte{Colonnes()};
  for (const auto& [numero, ligne] : parLigne) {
    texte.push_back("ligne " + std::to_string(numero) + " : " + ligne);
  }
  // Only the first RefusDetailles refusals carry a reason. The rest are summed into a single line
  // here.
  if (refusNonDetailles > 0) {
    texte.push_back("… et " + std::to_string(refusNonDetailles) + " autres lignes refusées");
  }
  // Removed rows have no file line (numero 0), so they come after the file-ordered lines rather
  // than being sorted in.
  for (const Ligne& l : retirees) {
    texte.push_back("absente du fichier, retirée du stock : " + Decrire(l.ancienne));
  }
  texte.push_back(Bilan());
  return texte;
}

} // namespace oblitrix
