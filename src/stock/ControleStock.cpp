// SPDX-License-Identifier: GPL-3.0-or-later
#include "stock/ControleStock.h"

#include "stock/BornesTimbre.h"

namespace oblitrix {

RefusCellule RefusCelluleStock(int colonne, std::string_view texte)
{
  if (RefusCellule long_ = RefusTexte(texte, "la cellule", OctetsMaximumCelluleStock)) {
    return long_;
  }
  switch (colonne) {
  case StockTimbres::ColonneEuros:
    // A permanent-validity stamp by its code: its value comes from the tariffs.
    if (texte.starts_with('[') && texte.ends_with(']')) {
      return std::nullopt;
    }
    return RefusNombre(texte, {"la valeur en euros", BornesTimbre::ValeurMinimum,
                               BornesTimbre::ValeurMaximum, true, true});
  case StockTimbres::ColonneFrancs:
    return RefusNombre(texte, {"la valeur en francs", BornesTimbre::ValeurMinimum,
                               BornesTimbre::ValeurMaximum, true, true});
  case StockTimbres::ColonneQuantite:
    return RefusNombre(texte, {"la quantité", 0.0,
                               static_cast<double>(BornesTimbre::QuantiteMaximum), true, true});
  default:
    return std::nullopt; // any label: one the program does not know is kept as it stands
  }
}

std::optional<RefusLigneStock> RefusDeLaLigne(const StockTimbres::Ligne& ligne)
{
  for (int c = 0; c < StockTimbres::NombreColonnes; ++c) {
    if (RefusCellule refus = RefusCelluleStock(c, ligne[static_cast<std::size_t>(c)])) {
      return RefusLigneStock{c, std::move(*refus)};
    }
  }
  return std::nullopt;
}

std::string MessageStockRefuse(const std::filesystem::path& chemin, std::size_t lignes)
{
  const bool une = lignes == 1;
  return "Le stock " + chemin.string() + " contient " + std::to_string(lignes) +
         (une ? " ligne refusée : corrigez-la" : " lignes refusées : corrigez-les") +
         " dans ce fichier, ou dans l'onglet « Stock de Timbres » de la fenêtre. Rien n'a été "
         "modifié.";
}

std::string MessageStockRefuseFenetre(const std::vector<std::string>& refus)
{
  std::string message;
  for (const std::string& ligne : refus) {
    message += ligne + "\r\n\r\n";
  }
  return message + (refus.size() == 1
                        ? "L'onglet « Stock de Timbres » montre cette ligne telle qu'elle est : "
                          "corrigez ou videz ses cellules pour que le stock s'en serve."
                        : "L'onglet « Stock de Timbres » montre ces lignes telles qu'elles sont : "
                          "corrigez ou videz leurs cellules pour que le stock s'en serve.");
}

std::string NomColonneStock(int colonne)
{
  static const char* const noms[] = {"€", "F", "Qtté", "Valeur permanente"};
  if (colonne < 0 || colonne >= StockTimbres::NombreColonnes) {
    return {};
  }
  return std::string("« ") + noms[colonne] + " »";
}

} // namespace oblitrix
