// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/ProgrammeEntier.h"

#include <algorithm>
#include <cmath>
#include <glpk.h>
#include <limits>
#include <map>

namespace oblitrix {

struct ProgrammeEntier::Probleme
{
  glp_prob* p = glp_create_prob();
  ~Probleme() { glp_delete_prob(p); }
};

namespace {

// The best bound among the open nodes, kept while the search runs: when time runs out it is
// what the solution found is proven against.
struct Suivi
{
  double borne = -std::numeric_limits<double>::infinity();
};

void rappel(glp_tree* arbre, void* info)
{
  auto* suivi = static_cast<Suivi*>(info);
  if (glp_ios_reason(arbre) != GLP_ISELECT && glp_ios_reason(arbre) != GLP_IBINGO) {
    return;
  }
  if (const int noeud = glp_ios_best_node(arbre); noeud != 0) {
    suivi->borne = glp_ios_node_bound(arbre, noeud);
  }
}

} // namespace

ProgrammeEntier::ProgrammeEntier() : probleme_(std::make_unique<Probleme>())
{
  glp_set_obj_dir(probleme_->p, GLP_MIN);
}

ProgrammeEntier::~ProgrammeEntier() = default;

int ProgrammeEntier::ajouterVariable(double minimum, double maximum)
{
  glp_prob* p = probleme_->p;
  const int colonne = glp_add_cols(p, 1);
  glp_set_col_kind(p, colonne, GLP_IV);
  if (maximum <= minimum) {
    glp_set_col_bnds(p, colonne, GLP_FX, minimum, minimum);
  } else {
    glp_set_col_bnds(p, colonne, GLP_DB, minimum, maximum);
  }
  return nombreVariables_++;
}

void ProgrammeEntier::ajouterContrainte(const Termes& termes, Sens sens, double borne)
{
  glp_prob* p = probleme_->p;
  const int ligne = glp_add_rows(p, 1);
  switch (sens) {
  case Sens::AuPlus:
    glp_set_row_bnds(p, ligne, GLP_UP, 0.0, borne);
    break;
  case Sens::Egal:
    glp_set_row_bnds(p, ligne, GLP_FX, borne, borne);
    break;
  case Sens::AuMoins:
    glp_set_row_bnds(p, ligne, GLP_LO, borne, 0.0);
    break;
  }
  // GLPK counts from 1, leaves index 0 unused, and takes each variable once: the terms of one
  // variable are added up.
  std::map<int, double> parVariable;
  for (const auto& [variable, coefficient] : termes) {
    parVariable[variable + 1] += coefficient;
  }
  std::vector<int> indices{0};
  std::vector<double> valeurs{0.0};
  for (const auto& [colonne, coefficient] : parVariable) {
    if (coefficient != 0.0) {
      indices.push_back(colonne);
      valeurs.push_back(coefficient);
    }
  }
  glp_set_mat_row(p, ligne, static_cast<int>(indices.size()) - 1, indices.data(), valeurs.data());
}

void ProgrammeEntier::fixerObjectif(const Termes& objectif)
{
  glp_prob* p = probleme_->p;
  for (int c = 1; c <= nombreVariables_; ++c) {
    glp_set_obj_coef(p, c, 0.0);
  }
  for (const auto& [variable, coefficient] : objectif) {
    glp_set_obj_coef(p, variable + 1, glp_get_obj_coef(p, variable + 1) + coefficient);
  }
}

ProgrammeEntier::Relaxation ProgrammeEntier::relacher(const Termes& objectif)
{
  glp_prob* p = probleme_->p;
  fixerObjectif(objectif);
  Relaxation relaxation;
  if (nombreVariables_ == 0) {
    return relaxation;
  }
  glp_term_out(GLP_OFF);
  glp_smcp parametres;
  glp_init_smcp(&parametres);
  parametres.msg_lev = GLP_MSG_OFF;
  parametres.presolve = GLP_ON;
  const int retour = glp_simplex(p, &parametres);
  glp_term_out(GLP_ON);
  if (retour != 0 || glp_get_status(p) != GLP_OPT) {
    return relaxation;
  }
  relaxation.resolue = true;
  relaxation.valeur = glp_get_obj_val(p);
  for (int c = 1; c <= nombreVariables_; ++c) {
    relaxation.coutsReduits.push_back(glp_get_col_dual(p, c));
    relaxation.auMaximum.push_back(glp_get_col_stat(p, c) == GLP_NU);
  }
  return relaxation;
}

ProgrammeEntier::Issue ProgrammeEntier::minimiser(const Termes& objectif,
                                                  std::chrono::milliseconds temps)
{
  glp_prob* p = probleme_->p;
  fixerObjectif(objectif);
  Issue issue;
  if (nombreVariables_ == 0) {
    issue.etat = Etat::Optimal;
    return issue;
  }

  glp_term_out(GLP_OFF);
  Suivi suivi;
  glp_iocp parametres;
  glp_init_iocp(&parametres);
  parametres.msg_lev = GLP_MSG_OFF;
  parametres.presolve = GLP_ON;
  parametres.mip_gap = 0.0;
  // Objectives here are whole numbers up to about 10^8: a relative tolerance this small never
  // lets a better whole value pass for equal.
  parametres.tol_obj = 1e-10;
  // Frankings sharing stamps make a program much like cutting stock, where Gomory's cuts close
  // most of the gap left by the relaxation.
  parametres.gmi_cuts = GLP_ON;
  parametres.tm_lim =
      static_cast<int>(std::clamp<long long>(temps.count(), 1, std::numeric_limits<int>::max()));
  parametres.cb_func = rappel;
  parametres.cb_info = &suivi;
  const int retour = glp_intopt(p, &parametres);
  const int statut = glp_mip_status(p);
  glp_term_out(GLP_ON);

  if (statut == GLP_NOFEAS || retour == GLP_ENOPFS) {
    issue.etat = Etat::SansSolution;
    return issue;
  }
  if (statut != GLP_OPT && statut != GLP_FEAS) {
    return issue;
  }
  issue.valeurs.resize(static_cast<std::size_t>(nombreVariables_));
  for (int c = 1; c <= nombreVariables_; ++c) {
    issue.valeurs[static_cast<std::size_t>(c - 1)] = std::nearbyint(glp_mip_col_val(p, c));
  }
  issue.valeur = 0.0;
  for (const auto& [variable, coefficient] : objectif) {
    issue.valeur += coefficient * issue.valeurs[static_cast<std::size_t>(variable)];
  }
  if (statut == GLP_OPT && retour == 0) {
    issue.etat = Etat::Optimal;
    issue.borne = issue.valeur;
  } else {
    issue.etat = Etat::LimiteAtteinte;
    issue.borne = std::min(issue.valeur, suivi.borne);
  }
  return issue;
}

} // namespace oblitrix
