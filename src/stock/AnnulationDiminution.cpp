// SPDX-License-Identifier: GPL-3.0-or-later
#include "stock/AnnulationDiminution.h"

#include "base/Nombres.h"
#include "stock/StockTimbres.h"

namespace oblitrix {

namespace {

// An amount of the journal shown as the window shows it.
std::string montantAffiche(const std::string& montant)
{
  return FormatDeuxDecimales(ValeurNumerique(montant));
}

std::string timbre(const LigneJournal& l)
{
  return TexteTimbre(l.euros, l.francs, l.libelle);
}

// Amount cells to the cent, an empty cell matching only an empty cell.
bool memeMontant(const std::string& cellule, const std::string& journal)
{
  if (cellule.empty() || journal.empty()) {
    return cellule.empty() && journal.empty();
  }
  return FormatDeuxDecimales(ValeurNumerique(cellule), '.') ==
         FormatDeuxDecimales(ValeurNumerique(journal), '.');
}

long long quantite(const StockTimbres& stock, int ligne)
{
  return EntierSature<long long>(
      ArrondiPair(ValeurNumerique(stock.cellule(ligne, StockTimbres::ColonneQuantite))));
}

} // namespace

std::string TexteTimbre(const std::string& euros, const std::string& francs,
                        const std::string& libelle)
{
  if (!libelle.empty()) {
    return libelle;
  }
  if (!euros.empty()) {
    return montantAffiche(euros) + " €";
  }
  return montantAffiche(francs) + " F";
}

std::string TexteTimbres(const EnregistrementJournal& e)
{
  std::string texte;
  for (const LigneJournal& l : e.lignes) {
    const long long ecart = l.avant > l.apres ? l.avant - l.apres : l.apres - l.avant;
    texte += (texte.empty() ? "" : ", ") + std::to_string(ecart) + " × " + timbre(l);
  }
  return texte;
}

std::string TexteEnvoi(const EnregistrementJournal& e)
{
  if (!e.envoi) {
    return {};
  }
  const EnvoiJournal& v = *e.envoi;
  return v.format + ' ' + v.destination + ' ' + v.service + ' ' + TexteDecimal(v.poids) + " g à " +
         FormatDeuxDecimales(v.prix) + " €";
}

std::string DateLisible(const std::string& h)
{
  if (h.size() < 16) {
    return h;
  }
  return h.substr(8, 2) + '/' + h.substr(5, 2) + '/' + h.substr(0, 4) + " à " + h.substr(11, 5);
}

Statut AnnulationDiminution::Verifier(const StockTimbres& stock) const
{
  for (const LigneJournal& l : diminution_.lignes) {
    const int r = LigneDuRang(stock, l.rang);
    const std::string debut =
        "La diminution du " + DateLisible(diminution_.date) + " ne peut pas être annulée : ";
    const std::string fin = " depuis. Corrigez le stock dans l'onglet Stock de Timbres.";
    const bool memeTimbre = r != 0 &&
                            stock.cellule(r, StockTimbres::ColonnePermanente) == l.libelle &&
                            (!l.libelle.empty() ||
                             memeMontant(stock.cellule(r, StockTimbres::ColonneEuros), l.euros)) &&
                            memeMontant(stock.cellule(r, StockTimbres::ColonneFrancs), l.francs);
    if (!memeTimbre) {
      return Erreur{debut + "les timbres de " + timbre(l) + " ne sont plus à la ligne " +
                        std::to_string(l.rang) + " du stock (ligne modifiée ou déplacée)" + fin,
                    TitreAnnulation};
    }
    if (quantite(stock, r) != l.apres) {
      return Erreur{debut + "la quantité de " + timbre(l) + " (ligne " + std::to_string(l.rang) +
                        ") est passée de " + std::to_string(l.apres) + " à " +
                        std::to_string(quantite(stock, r)) + fin,
                    TitreAnnulation};
    }
  }
  return {};
}

std::string AnnulationDiminution::Question() const
{
  const std::string envoi = TexteEnvoi(diminution_);
  return "Remettre dans le stock les timbres de la diminution du " + DateLisible(diminution_.date) +
         (envoi.empty() ? "" : " (" + envoi + ")") + " : " + TexteTimbres(diminution_) + " ?";
}

void AnnulationDiminution::Appliquer(StockTimbres& stock) const
{
  for (const LigneJournal& l : diminution_.lignes) {
    if (const int r = LigneDuRang(stock, l.rang); r != 0) {
      stock.definirCellule(r, StockTimbres::ColonneQuantite,
                           TexteDecimal(static_cast<double>(l.avant)));
    }
  }
  stock.Calculertotal();
}

OperationStock AnnulationDiminution::Operation(const StockTimbres& avant) const
{
  return OperationStock{NatureJournal::Annulation, diminution_.envoi, &avant, diminution_.numero};
}

} // namespace oblitrix
