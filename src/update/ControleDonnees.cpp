// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/ControleDonnees.h"

#include "base/FichierTexte.h"
#include "base/Nombres.h"
#include "tariffs/CellulesTarifs.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace oblitrix {

namespace {

constexpr std::string_view MarqueurPageErreur = "<!DOCTYPE";

// The fewest columns the computation reaches in each tariff file (Part of the column roles).
struct Minimum
{
  std::string_view fichier;
  int colonnes;
};
constexpr std::array<Minimum, 5> ColonnesMinimum = {{{FichierLettresRapides, 10},
                                                     {FichierLettresEconomiques, 8},
                                                     {FichierLettresVertes, 6},
                                                     {FichierColisRapides, 7},
                                                     {FichierColisEconomiques, 7}}};

std::vector<std::string> Cellules(std::string_view ligne)
{
  std::vector<std::string> cellules;
  while (true) {
    const std::size_t tab = ligne.find('\t');
    std::string_view cellule = ligne.substr(0, tab);
    while (!cellule.empty() && cellule.front() == ' ')
      cellule.remove_prefix(1);
    while (!cellule.empty() && cellule.back() == ' ')
      cellule.remove_suffix(1);
    cellules.emplace_back(cellule);
    if (tab == std::string_view::npos)
      return cellules;
    ligne.remove_prefix(tab + 1);
  }
}

Erreur Refus(std::string raison)
{
  return Erreur{std::move(raison), "Mise à jour impossible"};
}

std::string Ligne(std::size_t numero)
{
  return "ligne " + std::to_string(numero);
}

std::string Cellule(std::size_t ligne, std::size_t colonne)
{
  return Ligne(ligne) + ", colonne " + std::to_string(colonne);
}

Statut ControlerTarif(std::string_view nomFichier, const std::vector<std::string>& lignes,
                      const AttenduDonnees& attendu)
{
  if (lignes.empty() || lignes.front().empty())
    return Refus("la ligne de date manque");
  if (lignes.front().find('\t') != std::string::npos)
    return Refus("la première ligne n'est pas une date de tarifs");
  if (!attendu.date.empty() && lignes.front() != attendu.date)
    return Refus("sa date « " + lignes.front() + " » n'est pas celle annoncée (« " + attendu.date +
                 " »)");

  int minimum = 2;
  for (const Minimum& m : ColonnesMinimum)
    if (m.fichier == nomFichier)
      minimum = m.colonnes;

  std::size_t colonnes = 0;
  double poidsPrecedent = 0;
  int tranches = 0;
  bool entetes = true;
  for (std::size_t n = 1; n < lignes.size(); ++n) {
    if (lignes[n].empty())
      continue;
    const std::vector<std::string> cellules = Cellules(lignes[n]);
    if (entetes) {
      colonnes = cellules.size();
      if (attendu.colonnes > 0 && colonnes != static_cast<std::size_t>(attendu.colonnes))
        return Refus(std::to_string(colonnes) + " colonnes au lieu de " +
                     std::to_string(attendu.colonnes));
      if (colonnes < static_cast<std::size_t>(minimum))
        return Refus(std::to_string(colonnes) + " colonnes, moins que les " +
                     std::to_string(minimum) + " nécessaires");
      entetes = false;
      continue;
    }
    // A row may stop short: its missing prices, like empty ones, are services not offered.
    if (cellules.size() > colonnes)
      return Refus(Ligne(n + 1) + " : " + std::to_string(cellules.size()) +
                   " cellules au lieu de " + std::to_string(colonnes));
    if (const RefusCellule refus = RefusPoidsExige(cellules[0]))
      return Refus(Cellule(n + 1, 1) + " : " + *refus);
    const double poids = ValeurNumerique(cellules[0]);
    if (tranches > 0 && poids <= poidsPrecedent)
      return Refus(Ligne(n + 1) + " : les poids ne sont pas croissants");
    poidsPrecedent = poids;
    ++tranches;
    for (std::size_t c = 1; c < cellules.size(); ++c)
      if (const RefusCellule refus = RefusCelluleTarif(1, static_cast<int>(c), cellules[c]))
        return Refus(Cellule(n + 1, c + 1) + " : " + *refus);
  }
  if (entetes)
    return Refus("la ligne des titres manque");
  if (tranches == 0)
    return Refus("aucune tranche de poids");
  return {};
}

template <std::size_t N>
bool Parmi(const std::string& code, const std::array<std::string_view, N>& connus)
{
  return std::find(connus.begin(), connus.end(), code) != connus.end();
}

Statut ControlerDestinations(const std::vector<std::string>& lignes)
{
  static constexpr std::array<std::string_view, 2> outreMer = {"OM1", "OM2"};
  // "@" prices a foreign destination in the France column (Andorre, Monaco); "?" designates no
  // column, so the item is refused (a price not yet verified).
  static constexpr std::array<std::string_view, 6> colis = {"", "A", "B", "C", "@", "?"};
  static constexpr std::array<std::string_view, 5> lettre = {"", "A", "B", "@", "?"};
  static constexpr std::array<std::string_view, 3> livres = {"", "LB1", "LB2"};
  static constexpr std::array<std::string_view, 5> suivie = {"", "LS", "LSA", "LSB", "LSO"};

  int destinations = 0;
  for (std::size_t n = 0; n < lignes.size(); ++n) {
    if (lignes[n].empty())
      continue;
    std::vector<std::string> champs;
    std::string_view reste = lignes[n];
    while (true) {
      const std::size_t tab = reste.find('\t');
      champs.emplace_back(reste.substr(0, tab));
      if (tab == std::string_view::npos)
        break;
      reste.remove_prefix(tab + 1);
    }
    if (champs.size() < 3 || champs.size() > 5)
      return Refus(Ligne(n + 1) + " : " + std::to_string(champs.size()) +
                   " champs au lieu de 3 à 5");
    champs.resize(5);
    if (champs[0].empty())
      return Refus(Ligne(n + 1) + " : destination sans nom");
    const bool om = Parmi(champs[1], outreMer);
    const bool codesConnus =
        om ? Parmi(champs[2], outreMer) : Parmi(champs[1], colis) && Parmi(champs[2], lettre);
    if (!codesConnus || !Parmi(champs[3], livres) || !Parmi(champs[4], suivie))
      return Refus(Ligne(n + 1) + " : codes de zone inconnus pour « " + champs[0] + " »");
    ++destinations;
  }
  if (destinations == 0)
    return Refus("aucune destination");
  return {};
}

} // namespace

int ColonnesDuFichier(const std::string& octets)
{
  const std::vector<std::string> lignes = DecouperLignes(octets);
  for (std::size_t n = 1; n < lignes.size(); ++n)
    if (!lignes[n].empty())
      return static_cast<int>(Cellules(lignes[n]).size());
  return 0;
}

Statut ControlerDonnees(std::string_view nomFichier, std::string_view corps,
                        const AttenduDonnees& attendu)
{
  if (corps.empty())
    return Refus("réponse vide");
  if (corps.find(MarqueurPageErreur) != std::string_view::npos)
    return Refus("page d'erreur du serveur");
  const std::vector<std::string> lignes = DecouperLignes(corps);
  const bool controle = std::any_of(lignes.begin(), lignes.end(), [](const std::string& ligne) {
    return ContientCaractereDeControle(ligne, true);
  });
  if (controle)
    return Refus("contenu binaire");

  if (nomFichier == FichierDestinations)
    return ControlerDestinations(lignes);
  return ControlerTarif(nomFichier, lignes, attendu);
}

} // namespace oblitrix
