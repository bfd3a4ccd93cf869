// SPDX-License-Identifier: GPL-3.0-or-later
#include "stock/AnnulationDiminution.h"

#include "base/Nombres.h"
#include "stock/BornesTimbre.h"
#include "stock/StockTimbres.h"

#include <unordered_set>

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

// The same stamp, as the journal counts stamps: a permanent-validity one by its label, the
// others by their values.
bool memeTimbre(const LigneJournal& a, const LigneJournal& b)
{
  if (a.libelle != b.libelle) {
    return false;
  }
  return (!a.libelle.empty() || memeMontant(a.euros, b.euros)) && memeMontant(a.francs, b.francs);
}

bool dansLesBornes(long long quantite)
{
  return quantite >= 0 && quantite <= BornesTimbre::QuantiteMaximum;
}

} // namespace

// Reads records from the last back: the undos seen first name the decrements they put back,
// the first other decrement is the one to undo, and the records before it tell, for each of
// its rows, what the journal held last.
class AnnulationDiminution::Recherche
{
public:
  // False once nothing more is sought.
  bool suivant(const EnregistrementJournal& e)
  {
    if (!trouvee_) {
      if (e.nature == NatureJournal::Annulation) {
        annules_.insert(e.annule);
      } else if ((e.nature == NatureJournal::Diminution || e.nature == NatureJournal::Lot) &&
                 !annules_.contains(e.numero)) {
        trouvee_.emplace(e);
        restants_ = e.lignes.size();
      }
      return !trouvee_ || restants_ > 0;
    }
    std::vector<Precedent>& precedents = trouvee_->precedents_;
    const std::vector<LigneJournal>& lignes = trouvee_->diminution_.lignes;
    for (const LigneJournal& avant : e.lignes) {
      for (std::size_t i = 0; i < lignes.size(); ++i) {
        if (precedents[i].genre != Precedent::Genre::Aucun || !memeTimbre(avant, lignes[i])) {
          continue;
        }
        // A row of a decrement or an undo is a stock row: another row holding the same stamp
        // says nothing of this one.
        if (ParTimbre(e.nature)) {
          precedents[i] = {Precedent::Genre::AuPlus, avant.apres, e.numero};
        } else if (avant.rang == lignes[i].rang) {
          precedents[i] = {Precedent::Genre::Egal, avant.apres, e.numero};
        } else {
          continue;
        }
        --restants_;
      }
    }
    return restants_ > 0;
  }

  std::optional<AnnulationDiminution> resultat() { return std::move(trouvee_); }

private:
  std::unordered_set<long long> annules_;
  std::optional<AnnulationDiminution> trouvee_;
  std::size_t restants_ = 0;
};

AnnulationDiminution::AnnulationDiminution(EnregistrementJournal diminution)
    : diminution_(std::move(diminution)), precedents_(diminution_.lignes.size())
{
}

Resultat<std::optional<AnnulationDiminution>>
AnnulationDiminution::Derniere(const JournalStock& journal)
{
  Recherche recherche;
  if (const Statut lu = journal.ParcourirALEnvers(
          [&](const EnregistrementJournal& e) { return recherche.suivant(e); });
      !lu) {
    return lu.erreur();
  }
  return recherche.resultat();
}

std::optional<AnnulationDiminution>
AnnulationDiminution::Derniere(const std::vector<EnregistrementJournal>& enregistrements)
{
  Recherche recherche;
  for (auto it = enregistrements.rbegin(); it != enregistrements.rend() && recherche.suivant(*it);
       ++it) {
  }
  return recherche.resultat();
}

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

std::string TexteEnvoiCourt(const EnvoiJournal& v)
{
  if (v.format == FormatLot) {
    return "Lot de " + v.service + " : " + v.destination;
  }
  return v.format + ' ' + v.destination + ' ' + v.service + ' ' + TexteDecimal(v.poids) + " g";
}

std::string TexteEnvoi(const EnregistrementJournal& e)
{
  if (!e.envoi) {
    return {};
  }
  return TexteEnvoiCourt(*e.envoi) + " à " + FormatDeuxDecimales(e.envoi->prix) + " €";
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
  const std::string debut =
      "La diminution du " + DateLisible(diminution_.date) + " ne peut pas être annulée : ";
  for (std::size_t i = 0; i < diminution_.lignes.size(); ++i) {
    const LigneJournal& l = diminution_.lignes[i];
    const std::string ligne = timbre(l) + " (ligne " + std::to_string(l.rang) + ")";
    // Only what the program writes: a forged or damaged line puts nothing back.
    const std::string fin =
        std::string(". Le journal ") + NomFichierJournal + " a été modifié hors d'Oblitrix.";
    if (!dansLesBornes(l.avant) || !dansLesBornes(l.apres)) {
      return Erreur{debut + "la ligne du journal pour " + ligne + " donne les quantités " +
                        std::to_string(l.avant) + " → " + std::to_string(l.apres) +
                        ", hors des bornes d'une ligne du stock (0 à " +
                        std::to_string(BornesTimbre::QuantiteMaximum) + ")" + fin,
                    TitreAnnulation};
    }
    if (l.avant < l.apres) {
      return Erreur{debut + "la ligne du journal pour " + ligne + " fait passer la quantité de " +
                        std::to_string(l.avant) + " à " + std::to_string(l.apres) +
                        " : ce n'est pas une diminution" + fin,
                    TitreAnnulation};
    }
    const Precedent& p = precedents_[i];
    if ((p.genre == Precedent::Genre::Egal && l.avant != p.quantite) ||
        (p.genre == Precedent::Genre::AuPlus && l.avant > p.quantite)) {
      return Erreur{debut + "elle part de " + std::to_string(l.avant) + " timbres de " + ligne +
                        ", quand l'enregistrement n° " + std::to_string(p.numero) +
                        " du journal en laissait " + std::to_string(p.quantite) +
                        (p.genre == Precedent::Genre::AuPlus ? " en tout" : "") + fin,
                    TitreAnnulation};
    }
  }
  for (const LigneJournal& l : diminution_.lignes) {
    const int r = LigneDuRang(stock, l.rang);
    const std::string fin = " depuis. Corrigez le stock dans l'onglet Stock de Timbres.";
    const bool memeLigne = r != 0 &&
                           stock.cellule(r, StockTimbres::ColonnePermanente) == l.libelle &&
                           (!l.libelle.empty() ||
                            memeMontant(stock.cellule(r, StockTimbres::ColonneEuros), l.euros)) &&
                           memeMontant(stock.cellule(r, StockTimbres::ColonneFrancs), l.francs);
    if (!memeLigne) {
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
