// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <memory>
#include <utility>
#include <vector>

// A small integer program (whole variables, linear rows, a linear objective to minimise), solved
// by GLPK's branch and bound. The one place the solver library meets GLPK.
namespace oblitrix {

class ProgrammeEntier
{
public:
  using Termes = std::vector<std::pair<int, double>>; // variable, coefficient

  enum class Sens {
    AuPlus,  // at most the bound
    Egal,    // exactly
    AuMoins, // at least
  };

  enum class Etat {
    Optimal,        // the best solution, proven
    LimiteAtteinte, // time ran out: the best solution found so far, and a proven bound
    SansSolution,   // no solution at all, proven
    Echec,          // nothing usable came back (time ran out before any solution)
  };

  struct Issue
  {
    Etat etat = Etat::Echec;
    std::vector<double> valeurs; // one per variable, whole numbers
    double valeur = 0.0;         // the objective of valeurs
    double borne = 0.0;          // no solution has a smaller objective (equals valeur when proven)
  };

  ProgrammeEntier();
  ~ProgrammeEntier();
  ProgrammeEntier(const ProgrammeEntier&) = delete;
  ProgrammeEntier& operator=(const ProgrammeEntier&) = delete;

  // A whole variable from minimum to maximum; gives its number, from 0.
  int ajouterVariable(double minimum, double maximum);
  int nombreVariables() const { return nombreVariables_; }

  void ajouterContrainte(const Termes& termes, Sens sens, double borne);

  // Minimises the objective over the rows added so far, for at most `temps`.
  Issue minimiser(const Termes& objectif, std::chrono::milliseconds temps);

  // The same without asking for whole numbers: the bound it gives, and what one more unit of
  // each variable would cost at least (its reduced cost), to leave out variables that cannot
  // be part of a solution below a known value.
  struct Relaxation
  {
    bool resolue = false;
    double valeur = 0.0;
    std::vector<double> coutsReduits;
    std::vector<bool> auMaximum; // at its upper bound: its reduced cost says nothing of it
  };
  Relaxation relacher(const Termes& objectif);

private:
  void fixerObjectif(const Termes& objectif);

  struct Probleme;
  std::unique_ptr<Probleme> probleme_;
  int nombreVariables_ = 0;
};

} // namespace oblitrix
