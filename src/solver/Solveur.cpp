// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/Solveur.h"

#include <algorithm>
#include <vector>

#include "base/Nombres.h"
#include "stock/AnnulationDiminution.h"
#include "stock/MessagesStock.h"
#include "tariffs/Affranchissement.h"
#include "tariffs/Plateforme.h"

namespace oblitrix {

namespace {

// Two amount cells for the decrement: to the cent, an empty cell matching only an empty cell.
bool memeMontant(const std::string& a, const std::string& b)
{
  if (a.empty() || b.empty()) {
    return a.empty() && b.empty();
  }
  return FormatDeuxDecimales(ValeurNumerique(a)) == FormatDeuxDecimales(ValeurNumerique(b));
}

// The next number of a composition text; an exhausted text gives 0 and marks the last entry.
double nombreSuivant(std::string& reste, bool& dernier)
{
  const std::size_t blanc = reste.find(' ');
  if (blanc == std::string::npos) {
    const double valeur = ValeurNumerique(reste);
    reste.clear();
    dernier = true;
    return valeur;
  }
  const double valeur = ValeurNumerique(std::string_view(reste).substr(0, blanc));
  reste.erase(0, blanc + 1);
  return valeur;
}

// Whether stock row r still holds the stamp of a detail row (its euro and franc cells).
bool ligneDuTimbre(const StockTimbres& stock, int r, const std::string& euros,
                   const std::string& francs)
{
  return r >= 1 && r <= StockTimbres::NombreLignes && !stock.ligneRefusee(r) &&
         memeMontant(stock.cellule(r, StockTimbres::ColonneEuros), euros) &&
         memeMontant(stock.cellule(r, StockTimbres::ColonneFrancs), francs);
}

std::string sansBlancsAutour(const std::string& texte)
{
  const std::size_t debut = texte.find_first_not_of(' ');
  if (debut == std::string::npos) {
    return {};
  }
  return texte.substr(debut, texte.find_last_not_of(' ') + 1 - debut);
}

} // namespace

std::string CodeDuTimbre(const StockTimbres& stock, double euros, double francs)
{
  for (int r = 1; r <= StockTimbres::NombreLignes; ++r) {
    const std::string& celluleEuros = stock.cellule(r, StockTimbres::ColonneEuros);
    if (celluleEuros.empty() || stock.ligneRefusee(r)) {
      continue;
    }
    const std::string& celluleFrancs = stock.cellule(r, StockTimbres::ColonneFrancs);
    if (ValeurNumerique(celluleEuros) == euros ||
        (!celluleFrancs.empty() && ValeurNumerique(celluleFrancs) == francs)) {
      return stock.cellule(r, StockTimbres::ColonnePermanente);
    }
  }
  return {};
}

Solveur::Solveur(Affranchissement& affranchissement, StockTimbres& stock, Plateforme& plateforme)
    : affranchissement_(affranchissement), stock_(stock), plateforme_(plateforme)
{
  affranchissement_.BrancherSolveur({[this] { viderSolutions(); }, [this] { Lancer(); }});
  lancerVisible_ = !affranchissement_.LancementAuto();
}

Solveur::~Solveur()
{
  affranchissement_.BrancherSolveur({});
}

void Solveur::viderSolutions()
{
  ListeSoluces_.viderLignes();
  DetailSoluce_.viderAuxEntetes();
  ligneSelectionnee_ = 0;
  repliGlouton_ = false;
}

void Solveur::Lancer()
{
  plateforme_.SonBouton();
  ZoneSolution& zone = affranchissement_.zone();
  for (int i = 0; i <= 3; ++i) {
    zone.Libelsoluce[static_cast<std::size_t>(i)].visible = false;
  }
  const ObjetPostal& objet = affranchissement_.objet();
  if (objet.pays == Pays::OutreMer && objet.indexDomTom < 0) {
    plateforme_.DonnerFocus("ComboDomTom");
    return;
  }
  if (objet.pays == Pays::International && objet.indexInternational < 0) {
    plateforme_.DonnerFocus("ComboInternational");
    return;
  }
  if (!affranchissement_.BoolAppelAutomatique()) {
    affranchissement_.CalculerLeTarif();
  }
  const double prix = ValeurNumerique(affranchissement_.Prix());
  if (prix == 0.0 || affranchissement_.Prix() == Affranchissement::Inconnu) {
    zone.GrilleResultatVisible = false;
    zone.Label23Visible = false;
    zone.Libelsoluce[1].texte.clear();
    zone.Libelsoluce[3].texte.clear();
    zone.CommandeResultatVisible = false;
    zone.ImprimersolutionVisible = false;
    return;
  }
  rechercher(prix);
  plateforme_.SonBouton();
}

void Solveur::rechercher(double prix)
{
  ZoneSolution& zone = affranchissement_.zone();
  for (int i = 0; i <= 3; ++i) {
    zone.Libelsoluce[static_cast<std::size_t>(i)].visible = false;
  }
  zone.GrilleResultatVisible = true;
  zone.Label23Visible = true;
  zone.CommandeResultatVisible = true;
  zone.ImprimersolutionVisible = true;
  occupe_ = true;
  plateforme_.PointeurOccupe(true);
  DetailSoluce_.viderAuxEntetes();
  optimiser(prix);
  zone.CommandeResultatVisible = ListeSoluces_.contientSolution();
  zone.ImprimersolutionVisible = ListeSoluces_.contientSolution();
  plateforme_.PointeurOccupe(false);
  occupe_ = false;
}

void Solveur::optimiser(double valeur)
{
  // A price too high for the exact search to hold falls back on the greedy passes.
  repliGlouton_ =
      exhaustive_ && !rechercheExhaustive_.rechercher(valeur, stock_, maxTimbres_, ListeSoluces_);
  if (!exhaustive_ || repliGlouton_) {
    recherche_.methode2(valeur, stock_, ListeSoluces_);
  }
  if (ListeSoluces_.contientSolution()) {
    ListeSoluces_.ordonner();
  }
  ZoneSolution& zone = affranchissement_.zone();
  zone.GrilleResultatVisible = true;
  zone.Label23Visible = true;
  zone.CommandeResultatVisible = true;
  zone.ImprimersolutionVisible = true;
  if (!ListeSoluces_.contientSolution()) {
    ligneSelectionnee_ = 0;
    return;
  }
  ligneSelectionnee_ = 1;
  AfficherSoluce(1);
}

void Solveur::AfficherSoluce(int ligne)
{
  if (ligne <= 0 || ligne >= ListeSoluces_.nombreLignes()) {
    return;
  }
  ZoneSolution& zone = affranchissement_.zone();
  auto& libelles = zone.Libelsoluce;
  libelles[1].texte = FormatDeuxDecimales(
      ValeurNumerique(ListeSoluces_.cellule(ligne, ListeSoluces::ColonneValeur)));
  const double perte =
      ValeurNumerique(affranchissement_.Prix()) - ValeurNumerique(libelles[1].texte);
  libelles[2].visible = perte != 0.0;
  libelles[3].visible = perte != 0.0;
  if (perte != 0.0) {
    libelles[3].texte = FormatDeuxDecimales(perte);
  }
  libelles[0].visible = true;
  libelles[1].visible = true;

  DetailSoluce_.viderAuxEntetes();
  const std::vector<LigneSoluce>& trouvee = ListeSoluces_.composition(ligne);
  if (!trouvee.empty()) {
    // The entries as the search found them: each knows its stock row, so that of two rows of
    // the same value the one the search chose gives its label and loses the stamps.
    for (const LigneSoluce& entree : trouvee) {
      if (entree.nombre == 0) {
        continue;
      }
      std::string celluleEuros =
          entree.euros != 0.0 ? FormatDeuxDecimales(entree.euros) : std::string();
      std::string celluleFrancs =
          entree.francs != 0.0 ? FormatDeuxDecimales(entree.francs) : std::string();
      // A stock edited since the search may no longer hold the stamp in that row.
      const int ligneStock = ligneDuTimbre(stock_, entree.ligneStock, celluleEuros, celluleFrancs)
                                 ? entree.ligneStock
                                 : 0;
      std::string permanente =
          ligneStock != 0
              ? stock_.cellule(ligneStock, StockTimbres::ColonnePermanente)
              : CodeDuTimbre(stock_, ValeurNumerique(celluleEuros), ValeurNumerique(celluleFrancs));
      DetailSoluce_.ajouterLigne({std::move(celluleEuros), std::move(celluleFrancs),
                                  TexteDecimal(entree.nombre), std::move(permanente)},
                                 ligneStock);
    }
    return;
  }
  std::string reste =
      sansBlancsAutour(ListeSoluces_.cellule(ligne, ListeSoluces::ColonneComposition));
  bool dernier = false;
  while (!dernier) {
    const double euros = nombreSuivant(reste, dernier);
    const double francs = dernier ? 0.0 : nombreSuivant(reste, dernier);
    const double nombre = ArrondiPair(dernier ? 0.0 : nombreSuivant(reste, dernier));
    if (nombre == 0.0) {
      continue;
    }
    std::string celluleEuros = euros != 0.0 ? FormatDeuxDecimales(euros) : std::string();
    std::string celluleFrancs = francs != 0.0 ? FormatDeuxDecimales(francs) : std::string();
    std::string permanente =
        CodeDuTimbre(stock_, ValeurNumerique(celluleEuros), ValeurNumerique(celluleFrancs));
    DetailSoluce_.ajouterLigne({std::move(celluleEuros), std::move(celluleFrancs),
                                TexteDecimal(nombre), std::move(permanente)});
  }
}

void Solveur::ClicListe(int ligne, int colonne)
{
  if (ligne >= 1 && ligne < ListeSoluces_.nombreLignes()) {
    ligneSelectionnee_ = ligne;
    AfficherSoluce(ligne);
    return;
  }
  if (ligne == 0 && ListeSoluces_.contientSolution()) {
    ListeSoluces_.trierParColonne(colonne);
  }
}

Statut Solveur::CommandeResultatClick(const Question& demander)
{
  plateforme_.SonBouton();
  if (!affranchissement_.zone().GrilleResultatVisible || DetailSoluce_.vide()) {
    return {};
  }
  // Refused before asking: a question about stamps the stock no longer holds would be a lie.
  if (Statut verification = VerifierDiminution(); !verification.ok()) {
    plateforme_.Message(verification.erreur().message, verification.erreur().titre);
    return verification;
  }
  if (!demander || !demander(QuestionDiminution(), TitreDiminuer)) {
    return {};
  }
  return DiminuerLeStock();
}

std::string Solveur::QuestionDiminution() const
{
  std::string timbres;
  for (int d = 1; d < DetailSoluce_.nombreLignes(); ++d) {
    timbres += (timbres.empty() ? "" : ", ") + DetailSoluce_.cellule(d, 2) + " × " +
               TexteTimbre(DetailSoluce_.cellule(d, 0), DetailSoluce_.cellule(d, 1),
                           DetailSoluce_.cellule(d, 3));
  }
  return "Diminuer le stock de timbres des quantités calculées pour cette solution : " + timbres +
         " ?";
}

StockTimbres Solveur::stockApresDiminution(std::string& manque) const
{
  StockTimbres apres = stock_;
  manque.clear();
  for (int d = 1; d < DetailSoluce_.nombreLignes(); ++d) {
    const std::string& euros = DetailSoluce_.cellule(d, 0);
    const std::string& francs = DetailSoluce_.cellule(d, 1);
    // The row the search used first, then the other rows of the same stamp in stock order.
    std::vector<int> lignes;
    const int choisie = DetailSoluce_.ligneStock(d);
    if (ligneDuTimbre(apres, choisie, euros, francs)) {
      lignes.push_back(choisie);
    }
    for (int r = 1; r <= StockTimbres::NombreLignes; ++r) {
      if (r != choisie && ligneDuTimbre(apres, r, euros, francs)) {
        lignes.push_back(r);
      }
    }
    const double voulus = ArrondiPair(ValeurNumerique(DetailSoluce_.cellule(d, 2)));
    double aPrendre = voulus;
    for (int r : lignes) {
      if (!(aPrendre > 0.0)) {
        break;
      }
      const double quantite =
          ArrondiPair(ValeurNumerique(apres.cellule(r, StockTimbres::ColonneQuantite)));
      if (!(quantite > 0.0)) {
        continue;
      }
      const double pris = std::min(quantite, aPrendre);
      apres.definirCellule(r, StockTimbres::ColonneQuantite, TexteDecimal(quantite - pris));
      aPrendre -= pris;
    }
    if (aPrendre > 0.0) {
      manque += (manque.empty() ? "" : ", ") + TexteDecimal(aPrendre) + " × " +
                TexteTimbre(euros, francs, DetailSoluce_.cellule(d, 3)) + " (" +
                TexteDecimal(voulus - aPrendre) + " en stock)";
    }
  }
  return apres;
}

Statut Solveur::VerifierDiminution() const
{
  std::string manque;
  stockApresDiminution(manque);
  if (manque.empty()) {
    return {};
  }
  return Erreur{"Le stock ne contient plus tous les timbres de cette solution : il manque " +
                    manque + ". Rien n'a été retiré du stock.",
                std::string(TitreDiminuer)};
}

Statut Solveur::DiminuerLeStock()
{
  if (!affranchissement_.zone().GrilleResultatVisible || DetailSoluce_.vide()) {
    return {};
  }
  std::string manque;
  StockTimbres apres = stockApresDiminution(manque);
  if (!manque.empty()) {
    return VerifierDiminution();
  }
  double retires = 0;
  for (int d = 1; d < DetailSoluce_.nombreLignes(); ++d) {
    retires += ArrondiPair(ValeurNumerique(DetailSoluce_.cellule(d, 2)));
  }
  stock_ = std::move(apres);
  stock_.Calculertotal();
  messageEtat_ = MessageTimbresRetires(EntierSature<long long>(retires));
  // The solution just used is gone from the stock: what is offered now comes from what is
  // left, so that the same stamps are never offered, nor taken, twice.
  const double prix = ValeurNumerique(affranchissement_.Prix());
  if (prix != 0.0 && affranchissement_.Prix() != Affranchissement::Inconnu) {
    rechercher(prix);
  }
  return {};
}

std::string Solveur::AvisRepliGlouton() const
{
  if (!repliGlouton_) {
    return {};
  }
  return "Prix trop élevé pour la recherche exhaustive avec ce stock (elle demanderait trop de "
         "mémoire) : les solutions viennent de la recherche rapide, qui ne respecte pas le "
         "maximum de " +
         TexteDecimal(maxTimbres_) + " timbres par enveloppe.";
}

void Solveur::FixerRechercheExhaustive(bool active, int maxTimbres)
{
  exhaustive_ = active;
  maxTimbres_ = std::clamp(maxTimbres, RechercheExhaustive::MaxTimbresMinimum,
                           RechercheExhaustive::MaxTimbresMaximum);
}

void Solveur::AppliquerLancementAuto(bool actif)
{
  affranchissement_.FixerLancementAuto(actif);
  lancerVisible_ = !actif;
}

} // namespace oblitrix
