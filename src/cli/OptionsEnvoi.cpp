// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/OptionsEnvoi.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace oblitrix::cli {

namespace {

template <class Valeur> struct Nomme
{
  std::string_view nom;
  Valeur valeur;
};

constexpr std::array<Nomme<Format>, 2> formats{
    {{"lettre", Format::Lettre}, {"colis", Format::Colis}}};
constexpr std::array<Nomme<Pays>, 3> familles{{{"france", Pays::France},
                                               {"outre-mer", Pays::OutreMer},
                                               {"international", Pays::International}}};
constexpr std::array<Nomme<Envoi>, 6> envois{{{"rapide", Envoi::Rapide},
                                              {"economique", Envoi::Economique},
                                              {"économique", Envoi::Economique},
                                              {"verte", Envoi::Option2},
                                              {"livre", Envoi::Option2},
                                              {"suivie", Envoi::Suivie}}};

template <class Valeur, std::size_t N>
std::optional<Valeur> chercher(const std::array<Nomme<Valeur>, N>& noms, std::string_view texte)
{
  for (const Nomme<Valeur>& n : noms) {
    if (n.nom == texte) {
      return n.valeur;
    }
  }
  return std::nullopt;
}

std::string valeurInconnue(std::string_view option, const std::string& valeur,
                           std::string_view attendues)
{
  return "Valeur « " + valeur + " » inconnue pour " + std::string(option) +
         " (valeurs : " + std::string(attendues) + ").";
}

std::string minuscules(std::string texte)
{
  std::transform(texte.begin(), texte.end(), texte.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return texte;
}

// The index of a name in a family's list: the exact name first, then one that differs only by
// the case of its unaccented letters.
int indexDuNom(const std::vector<Destination>& liste, const std::string& nom, bool exact)
{
  for (std::size_t i = 0; i < liste.size(); ++i) {
    if (exact ? liste[i].Nom == nom : minuscules(liste[i].Nom) == minuscules(nom)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// The level 1 to 5, written "3" or "R3".
std::optional<int> niveau(std::string texte)
{
  if (texte.size() == 2 && (texte[0] == 'R' || texte[0] == 'r')) {
    texte.erase(0, 1);
  }
  if (texte.size() != 1 || texte[0] < '1' || texte[0] > '5') {
    return std::nullopt;
  }
  return texte[0] - '0';
}

CLI::Option* ajouter(CLI::App& commande, const char* nom, std::string& valeur,
                     const char* description, const char* type)
{
  CLI::Option* option = commande.add_option(nom, valeur, description);
  option->type_name(type);
  // Given twice, the last one counts, as the last click does.
  option->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  return option;
}

} // namespace

void OptionsEnvoi::Declarer(CLI::App& commande)
{
  optionFormat_ = ajouter(commande, "--format", format_, "lettre ou colis (lettre)", "FORMAT");
  optionDestination_ = ajouter(commande, "--destination", destination_,
                               "france, outre-mer ou international (france)", "FAMILLE");
  optionPays_ = ajouter(commande, "--pays", pays_,
                        "un territoire ou un pays de Destinations.txt (choisit sa famille)", "NOM");
  optionEnvoi_ = ajouter(commande, "--envoi", envoi_,
                         "rapide, economique, verte, livre ou suivie (rapide)", "ENVOI");
  optionRecommande_ =
      ajouter(commande, "--recommande", recommande_,
              "envoi recommandé au niveau 1 à 5 (colis rapide hors international)", "NIVEAU");
  optionPoids_ =
      ajouter(commande, "--poids", poids_,
              "le poids, en grammes ou en kilos : 250, 250 g, 1 500 g, 1,5 kg (20)", "TEXTE");
}

std::optional<std::string> OptionsEnvoi::Appliquer(Affranchissement& a,
                                                   const Destinations& destinations) const
{
  const auto donne = [](const CLI::Option* option, const std::string& valeur) {
    return *option ? std::optional<std::string>(valeur) : std::nullopt;
  };
  return Appliquer(a, destinations,
                   ChoixEnvoi{donne(optionFormat_, format_),
                              donne(optionDestination_, destination_), donne(optionPays_, pays_),
                              donne(optionEnvoi_, envoi_), donne(optionRecommande_, recommande_),
                              donne(optionPoids_, poids_)});
}

std::optional<std::string> OptionsEnvoi::Appliquer(Affranchissement& a,
                                                   const Destinations& destinations,
                                                   const ChoixEnvoi& choix)
{
  if (choix.format) {
    const std::optional<Format> format = chercher(formats, *choix.format);
    if (!format) {
      return valeurInconnue("--format", *choix.format, "lettre, colis");
    }
    a.ClicFormat(*format);
  }

  if (choix.destination) {
    const std::optional<Pays> famille = chercher(familles, *choix.destination);
    if (!famille) {
      return valeurInconnue("--destination", *choix.destination,
                            "france, outre-mer, international");
    }
    a.ClicPays(*famille);
  }

  if (choix.pays) {
    bool trouve = false;
    for (const bool exact : {true, false}) {
      if (const int i = indexDuNom(destinations.ComboDomTom, *choix.pays, exact); i >= 0) {
        a.ChoisirDomTom(i);
        trouve = true;
      } else if (const int j = indexDuNom(destinations.ComboInternational, *choix.pays, exact);
                 j >= 0) {
        a.ChoisirInternational(j);
        trouve = true;
      }
      if (trouve) {
        break;
      }
    }
    if (!trouve) {
      return "Le pays « " + *choix.pays + " » n'est pas dans la liste des destinations (" +
             std::string(FichierDestinations) + ").";
    }
  }

  if (choix.envoi) {
    const std::optional<Envoi> envoi = chercher(envois, *choix.envoi);
    if (!envoi) {
      return valeurInconnue("--envoi", *choix.envoi, "rapide, economique, verte, livre, suivie");
    }
    if (!a.EnvoiPropose(*envoi)) {
      return "L'envoi « " + *choix.envoi + " » n'est pas proposé pour un colis.";
    }
    a.ClicEnvoi(*envoi);
  }

  if (choix.recommande) {
    const std::optional<int> n = niveau(*choix.recommande);
    if (!n) {
      return valeurInconnue("--recommande", *choix.recommande, "1 à 5");
    }
    if (!a.FrameRecommandeVisible()) {
      return std::string("Le recommandé n'est proposé que pour un colis envoyé en rapide, en "
                         "France métropolitaine ou en Outre-Mer.");
    }
    if (!a.ChoixR()[static_cast<std::size_t>(*n - 1)].visible) {
      return "Le niveau de recommandé " + std::to_string(*n) +
             " n'est pas proposé par le tarif des colis.";
    }
    a.ClicRecommande(true);
    a.ClicNiveau(*n - 1);
  }

  if (choix.poids) {
    a.ChangerPoids(*choix.poids);
    // The window marks the field and shows no price: here the command stops.
    if (!a.poidsLu().lu()) {
      return a.poidsLu().message;
    }
  }
  return std::nullopt;
}

} // namespace oblitrix::cli
