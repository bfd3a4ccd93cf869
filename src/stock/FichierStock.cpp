// SPDX-License-Identifier: GPL-3.0-or-later
#include "stock/FichierStock.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/FichierTexte.h"
#include "base/Nombres.h"
#include "stock/StockTimbres.h"
#include "tariffs/CodesPermanents.h"

namespace oblitrix {

Statut LireLeStock(StockTimbres& stock, const std::filesystem::path& chemin, const Tarifs& tarifs,
                   Avertissements& avertissements, std::vector<std::string>* auDela)
{
  Resultat<std::vector<std::string>> lu = LireLignes(chemin);
  if (!lu) {
    return lu.erreur();
  }
  const std::vector<std::string>& lignes = *lu;
  std::size_t suivante = 0;
  for (int r = 1; r <= StockTimbres::NombreLignes; ++r) {
    for (int c = 0; c < StockTimbres::NombreColonnes; ++c) {
      const std::string ligne = suivante < lignes.size() ? lignes[suivante] : std::string();
      ++suivante;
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
    for (int c = 0; c < StockTimbres::NombreColonnes; ++c) {
      std::string texte = stock.cellule(r, c);
      const std::string& libelle = stock.cellule(r, StockTimbres::ColonnePermanente);
      if (c == StockTimbres::ColonneEuros && !libelle.empty()) {
        texte = "[" + CodeDuLibelle(libelle) + "]";
      }
      std::replace(texte.begin(), texte.end(), ',', '.');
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
  // The file already holds these very bytes (a window closed without a change): it is left as
  // it stands, neither rewritten nor flushed to disk again.
  if (const Resultat<std::string> present = LireOctetsDonnees(chemin);
      present && *present == octets) {
    return {};
  }
  return EcrireOctetsAtomiquement(chemin, octets);
}

} // namespace oblitrix
