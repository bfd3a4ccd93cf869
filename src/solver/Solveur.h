// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/Resultat.h"
#include "solver/DetailSoluce.h"
#include "solver/ListeSoluces.h"
#include "solver/Recherche.h"
#include "solver/RechercheExhaustive.h"
#include "stock/StockTimbres.h"

// The solver of the postage tab: the launch command, the ordered list of solutions, the detail
// of the one shown, and the taking of its stamps out of the stock. Every state a window shows is
// held here or in the postage model's solution area.
namespace oblitrix {

class Affranchissement;
class Plateforme;

class Solveur
{
public:
  // A Yes/No question (text, title) answered by the user: true for Yes.
  using Question = std::function<bool(std::string_view texte, std::string_view titre)>;

  static constexpr std::string_view TitreDiminuer = "Gestion du stock de timbres";

  // Plugs itself into the postage model: its computation empties the list and the detail,
  // and runs the launch when the automatic launch is on. All three must outlive the solver.
  Solveur(Affranchissement& affranchissement, StockTimbres& stock, Plateforme& plateforme);
  ~Solveur();
  Solveur(const Solveur&) = delete;
  Solveur& operator=(const Solveur&) = delete;

  // The Click of Lancer (also the Enter key).
  void Lancer();

  // Runs the search for the price, orders the list and shows its first solution.
  void optimiser(double valeur);

  // Shows solution row ligne of the list in detail (row 0 does nothing).
  void AfficherSoluce(int ligne);

  // A click on the list: a solution row is shown, a heading sorts the list by its column.
  void ClicListe(int ligne, int colonne);

  // The Click of CommandeResultat: the click; a stock that can no longer pay the solution is
  // refused at once (a message box, and the refusal comes back); otherwise the question, and on
  // Yes the decrement.
  Statut CommandeResultatClick(const Question& demander);

  // "Diminuer le stock de timbres des quantités calculées pour cette solution : 2 × 1,00 €,
  // 3 × 0,20 € ?": the question names the stamps the decrement will take.
  std::string QuestionDiminution() const;

  // Whether the stock still holds every stamp of the detail shown; the refusal names the
  // stamps missing and how many of them are left.
  Statut VerifierDiminution() const;

  // Takes the stamps of the detail shown out of the stock, from the rows the search used first,
  // recomputes its value, then computes the solutions again from the new stock (the first one
  // shown). All or nothing: a stock that can no longer pay the solution in full is refused and
  // left as it was. Without a detail shown, nothing happens.
  Statut DiminuerLeStock();

  // The line the window's status area shows after the last action ("3 timbres retirés du
  // stock"); empty until one.
  const std::string& MessageEtat() const { return messageEtat_; }

  // Applies the automatic launch: the postage model runs the launch after each computation,
  // and Lancer is shown only without it. Storing the setting is the window's.
  void AppliquerLancementAuto(bool actif);
  bool LancerVisible() const { return lancerVisible_; }

  // The source of the sort's pivots (a seed makes runs repeatable).
  Recherche& recherche() { return recherche_; }

  // With the exact search on, optimiser takes its list from it instead of the greedy passes,
  // with at most maxTimbres stamps (1 to 20) a solution. Storing the choice is the window's.
  void FixerRechercheExhaustive(bool active,
                                int maxTimbres = RechercheExhaustive::MaxTimbresParDefaut);
  bool RechercheExhaustiveActive() const { return exhaustive_; }
  int MaxTimbres() const { return maxTimbres_; }
  // True when the last search was asked exact but its table would not fit in memory: the list
  // then comes from the greedy passes. Cleared with the list by the next computation.
  bool RepliGlouton() const { return repliGlouton_; }
  // What the user is told then: a label over the list, and in full why, and that the greedy
  // list does not keep to the maximum of stamps (empty without a fallback).
  static constexpr std::string_view LibelleRepliGlouton =
      "Recherche exacte trop vaste :\nrecherche rapide, sans maximum.";
  std::string AvisRepliGlouton() const;

  const ListeSoluces& liste() const { return ListeSoluces_; }
  // The stock the decrement takes its stamps from.
  const StockTimbres& stock() const { return stock_; }
  const DetailSoluce& detail() const { return DetailSoluce_; }
  // The selected row of the list (0 when none).
  int ligneSelectionnee() const { return ligneSelectionnee_; }
  // True while the search runs (the busy pointer).
  bool occupe() const { return occupe_; }

private:
  void viderSolutions();
  void rechercher(double prix);
  // The stock as the decrement would leave it, and what it lacks (empty when nothing).
  StockTimbres stockApresDiminution(std::string& manque) const;

  Affranchissement& affranchissement_;
  StockTimbres& stock_;
  Plateforme& plateforme_;
  Recherche recherche_;
  RechercheExhaustive rechercheExhaustive_;
  bool exhaustive_ = false;
  bool repliGlouton_ = false;
  int maxTimbres_ = RechercheExhaustive::MaxTimbresParDefaut;
  ListeSoluces ListeSoluces_;
  DetailSoluce DetailSoluce_;
  int ligneSelectionnee_ = 0;
  bool occupe_ = false;
  bool lancerVisible_ = true;
  std::string messageEtat_;
};

// The permanent-validity label of the first stock row, with a euro value, whose euro value is
// euros or whose franc value is francs; empty when no row matches.
std::string CodeDuTimbre(const StockTimbres& stock, double euros, double francs);

} // namespace oblitrix
