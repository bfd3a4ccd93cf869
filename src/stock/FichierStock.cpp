// SPDX-License-Identifier: GPL-3.0-or-later
#include "stock/FichierStock.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/ControleCellule.h"
#include "base/FichierTexte.h"
#include "base/Nombres.h"
#include "stock/ControleStock.h"
#include "stock/StockTimbres.h"
#include "tariffs/CodesPermanents.h"

namespace oblitrix {

bool RetirerMarqueAGarder(std::string& quantite)
{
  if (!quantite.ends_with(MarqueAGarder)) {
    return false;
  }
  quantite.resize(quantite.size() - MarqueAGarder.size());
  return true;
}

Statut LireLeStock(StockTimbres& stock, const std::filesystem::path& chemin, const Tarifs& tarifs,
                   Avertissements& avertissements, std::vector<std::string>* auDela,
                   Avertissements* refus)
{
  Resultat<std::vector<std::string>> lu = LireLignes(chemin);
  if (!lu) {
    return lu.erreur();
  }
  const std::vector<std::string>& lignes = *lu;
  // Written again (CR LF, Windows-1252), the file must still be one the program reads.
  if (TailleEncodee(lignes) > TailleMaximumDonnees) {
    return Erreur{"Le fichier " + chemin.string() +
                      " deviendrait trop volumineux une fois réécrit (plus de " +
                      std::to_string(TailleMaximumDonnees / (1024 * 1024)) +
                      " Mo, fins de ligne CR LF) : il n'est pas lu.",
                  TitreFichierRefuse};
  }
  std::size_t suivante = 0;
  for (int r = 1; r <= StockTimbres::NombreLignes; ++r) {
    const std::size_t premiere = suivante;
    StockTimbres::Ligne brute;
    for (std::string& cellule : brute) {
      cellule = suivante < lignes.size() ? lignes[suivante] : std::string();
      ++suivante;
    }
    // The "À garder" mark follows the quantity; the row's checks see the quantity alone.
    StockTimbres::Ligne sansMarque = brute;
    const bool garder =
        RetirerMarqueAGarder(sansMarque[static_cast<std::size_t>(StockTimbres::ColonneQuantite)]);
    if (const std::optional<RefusLigneStock> refusLigne = RefusDeLaLigne(sansMarque)) {
      // Kept exactly as the file holds it, never read as a number: the next save writes the same
      // lines back.
      const std::string message =
          MessageCelluleRefusee(chemin,
                                premiere + static_cast<std::size_t>(refusLigne->colonne) + 1, 0,
                                refusLigne->raison) +
          " La ligne " + std::to_string(r) + " du stock (colonne " +
          NomColonneStock(refusLigne->colonne) +
          ") est refusée : elle est gardée telle quelle dans le fichier et n'est pas utilisée.";
      (refus != nullptr ? *refus : avertissements).push_back(message);
      stock.definirLigne(r, std::move(brute));
      continue;
    }
    for (int c = 0; c < StockTimbres::NombreColonnes; ++c) {
      const std::string& ligne = sansMarque[static_cast<std::size_t>(c)];
      if (ligne.find_first_of(".,") != std::string::npos) {
        stock.definirCellule(r, c, FormatDeuxDecimales(ValeurNumerique(ligne)));
      } else if (ligne.find('[') == std::string::npos) {
        stock.definirCellule(r, c, ligne);
      } else if (ligne == "[]") {
        // A label unknown when the file was written: the cell keeps what it held.
      } else {
        stock.definirCellule(r, StockTimbres::ColonnePermanente, LibelleDuCode(ligne));
        stock.definirCellule(r, StockTimbres::ColonneEuros,
                             TexteDecimal(ValeurDuCode(ligne, tarifs, avertissements)));
      }
    }
    stock.marquerAGarder(r, garder);
  }
  if (auDela != nullptr) {
    auDela->assign(lignes.begin() + static_cast<std::ptrdiff_t>(std::min(suivante, lignes.size())),
                   lignes.end());
  }
  return {};
}

std::string OctetsDuStock(const StockTimbres& stock, const std::vector<std::string>& auDela)
{
  std::vector<std::string> lignes;
  for (int r = 1; r <= StockTimbres::NombreLignes; ++r) {
    if (stock.ligneVide(r)) {
      continue;
    }
    if (stock.ligneRefusee(r)) {
      const StockTimbres::Ligne& telleQuelle = stock.ligne(r);
      lignes.insert(lignes.end(), telleQuelle.begin(), telleQuelle.end());
      continue;
    }
    for (int c = 0; c < StockTimbres::NombreColonnes; ++c) {
      std::string texte = stock.cellule(r, c);
      const std::string& libelle = stock.cellule(r, StockTimbres::ColonnePermanente);
      if (c == StockTimbres::ColonneEuros && !libelle.empty()) {
        texte = "[" + CodeDuLibelle(libelle) + "]";
      }
      std::replace(texte.begin(), texte.end(), ',', '.');
      if (c == StockTimbres::ColonneQuantite && stock.aGarder(r)) {
        texte += MarqueAGarder;
      }
      lignes.push_back(std::move(texte));
    }
  }
  lignes.insert(lignes.end(), auDela.begin(), auDela.end());
  return EncoderLignes(lignes);
}

Statut SauverLeStock(const StockTimbres& stock, const std::filesystem::path& chemin,
                     const std::vector<std::string>& auDela)
{
  const std::string octets = OctetsDuStock(stock, auDela);
  if (octets.size() > TailleMaximumDonnees) {
    return Erreur{"Le stock ne peut pas être enregistré dans " + chemin.string() +
                      " : il dépasserait " + std::to_string(TailleMaximumDonnees / (1024 * 1024)) +
                      " Mo, et ne pourrait plus être lu.",
                  "Stock de timbres"};
  }
  // The file already holds these very bytes (a window closed without a change): it is left as
  // it stands, neither rewritten nor flushed to disk again.
  if (const Resultat<std::string> present = LireOctetsDonnees(chemin);
      present && *present == octets) {
    return {};
  }
  return EcrireOctetsAtomiquement(chemin, octets);
}

} // namespace oblitrix
