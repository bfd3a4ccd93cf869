// SPDX-License-Identifier: GPL-3.0-or-later
#include "tariffs/Destinations.h"

#include "base/FichierTexte.h"
#include "tariffs/CellulesTarifs.h"

#include <optional>
#include <utility>

#include <string_view>

namespace oblitrix {

namespace {

void fixerTitres(TableauTarifs& grille)
{
  grille.fixerCellule(0, 0, "");
  grille.fixerCellule(0, 1, "Colis");
  grille.fixerCellule(0, 2, "Lettre");
  grille.fixerCellule(0, 3, "Livres");
  grille.fixerCellule(0, 4, "Suivie");
}

// The text up to the next TAB, and the rest after it; no TAB: the whole text, no rest.
std::string_view couper(std::string_view& reste, bool& tabTrouve)
{
  const std::size_t tab = reste.find('\t');
  tabTrouve = tab != std::string_view::npos;
  const std::string_view champ = tabTrouve ? reste.substr(0, tab) : reste;
  reste = tabTrouve ? reste.substr(tab + 1) : std::string_view();
  return champ;
}

// The first field of a line its rule refuses: its column (from 1) and why.
std::optional<std::pair<std::size_t, std::string>> champRefuse(std::string_view ligne)
{
  for (std::size_t colonne = 1;; ++colonne) {
    const std::size_t tab = ligne.find('\t');
    // Everything after the fourth TAB is the tracked code.
    const bool dernier = colonne == 5 || tab == std::string_view::npos;
    const std::string_view champ = dernier ? ligne : ligne.substr(0, tab);
    if (RefusCellule refus = RefusChampDestination(champ, dernier)) {
      return std::pair{colonne, std::move(*refus)};
    }
    if (dernier) {
      return std::nullopt;
    }
    ligne.remove_prefix(tab + 1);
  }
}

} // namespace

Destinations::Destinations() : GrilleDestinations(5, 5)
{
  fixerTitres(GrilleDestinations);
}

Destination Destinations::Choisie(const std::vector<Destination>& liste, int index)
{
  if (index < 0 || static_cast<std::size_t>(index) >= liste.size()) {
    return {};
  }
  return liste[static_cast<std::size_t>(index)];
}

void Destinations::ListesDeLaGrille()
{
  std::vector<Destination> domTom;
  std::vector<Destination> international;
  for (int r = 1; r < GrilleDestinations.lignes(); ++r) {
    Destination d{GrilleDestinations.cellule(r, 0), GrilleDestinations.cellule(r, 1),
                  GrilleDestinations.cellule(r, 2), GrilleDestinations.cellule(r, 3),
                  GrilleDestinations.cellule(r, 4)};
    (d.estOutreMer() ? domTom : international).push_back(std::move(d));
  }
  ComboDomTom = std::move(domTom);
  ComboInternational = std::move(international);
}

Resultat<Avertissements> Destinations::LireLesDestinations(const std::filesystem::path& dossier)
{
  const std::filesystem::path chemin = dossier / FichierDestinations;
  Resultat<std::vector<std::string>> lu = LireLignes(chemin);
  if (!lu && lu.erreur().titre == TitreFichierRefuse) {
    return Erreur{lu.erreur().message, "Application incomplète"};
  }
  if (!lu) {
    return Erreur{"Le fichier " + chemin.string() + " est introuvable", "Application incomplète"};
  }

  TableauTarifs grille(1, 5);
  fixerTitres(grille);
  std::vector<Destination> domTom;
  std::vector<Destination> international;
  int ignorees = 0;

  for (std::size_t n = 0; n < lu->size(); ++n) {
    const std::string& ligne = (*lu)[n];
    if (ligne.empty()) {
      continue;
    }
    if (const auto refus = champRefuse(ligne)) {
      return Erreur{MessageCelluleRefusee(chemin, n + 1, refus->first, refus->second),
                    "Application incomplète"};
    }
    std::string_view reste = ligne;
    bool t1 = false;
    bool t2 = false;
    bool t3 = false;
    bool t4 = false;
    Destination d;
    d.Nom = couper(reste, t1);
    if (t1) {
      d.CodeColis = couper(reste, t2);
    }
    if (!t1 || !t2) {
      ++ignorees; // fewer than three fields
      continue;
    }
    d.CodeLettre = couper(reste, t3);
    if (t3) {
      d.CodeLivres = couper(reste, t4);
      if (t4) {
        d.CodeSuivie = std::string(reste); // everything after the fourth TAB
      }
    }
    const int r = grille.lignes();
    grille.fixerCellule(r, 0, d.Nom);
    grille.fixerCellule(r, 1, d.CodeColis);
    grille.fixerCellule(r, 2, d.CodeLettre);
    grille.fixerCellule(r, 3, d.CodeLivres);
    grille.fixerCellule(r, 4, d.CodeSuivie.substr(0, d.CodeSuivie.find('\t')));
    (d.estOutreMer() ? domTom : international).push_back(std::move(d));
  }

  GrilleDestinations = std::move(grille);
  ComboDomTom = std::move(domTom);
  ComboInternational = std::move(international);

  Avertissements avertissements;
  if (ignorees > 0) {
    avertissements.push_back("Le fichier " + chemin.string() + " contient " +
                             std::to_string(ignorees) +
                             (ignorees == 1 ? " ligne ignorée" : " lignes ignorées") +
                             " (moins de trois champs séparés par des tabulations)");
  }
  return avertissements;
}

} // namespace oblitrix
