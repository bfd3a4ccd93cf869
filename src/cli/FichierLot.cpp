// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/FichierLot.h"

#include "base/FichierTexte.h"
#include "base/Nombres.h"
#include "cli/OptionsEnvoi.h"
#include "solver/DescriptionEnvoi.h"
#include "tariffs/Affranchissement.h"
#include "tariffs/Plateforme.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

namespace oblitrix::cli {

namespace {

std::string sansBlancs(std::string_view texte)
{
  const std::size_t debut = texte.find_first_not_of(" \t");
  if (debut == std::string_view::npos) {
    return {};
  }
  const std::size_t fin = texte.find_last_not_of(" \t");
  return std::string(texte.substr(debut, fin - debut + 1));
}

std::string minuscules(std::string texte)
{
  std::transform(texte.begin(), texte.end(), texte.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return texte;
}

std::vector<std::string> champs(std::string_view ligne)
{
  std::vector<std::string> resultat;
  std::size_t debut = 0;
  for (;;) {
    const std::size_t fin = ligne.find(';', debut);
    resultat.push_back(sansBlancs(ligne.substr(debut, fin - debut)));
    if (fin == std::string_view::npos) {
      return resultat;
    }
    debut = fin + 1;
  }
}

bool chiffres(std::string_view texte)
{
  return !texte.empty() &&
         std::all_of(texte.begin(), texte.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "20", "20 g", "1 kg", "1,5 kg": the weight in grams as the postage tab reads it.
std::optional<std::string> grammes(const std::string& texte)
{
  std::string nombre = minuscules(texte);
  double facteur = 1.0;
  if (nombre.ends_with("kg")) {
    facteur = 1000.0;
    nombre.resize(nombre.size() - 2);
  } else if (nombre.ends_with("g")) {
    nombre.resize(nombre.size() - 1);
  }
  nombre = sansBlancs(nombre);
  std::size_t separateurs = 0;
  for (char c : nombre) {
    if (c == ',' || c == '.') {
      ++separateurs;
    } else if (c < '0' || c > '9') {
      return std::nullopt;
    }
  }
  if (separateurs > 1 || nombre.empty() || nombre == "," || nombre == ".") {
    return std::nullopt;
  }
  return TexteDecimal(ValeurNumerique(nombre) * facteur, '.');
}

} // namespace

Resultat<Lot> LireFichierLot(std::string_view octets, const Tarifs& tarifs,
                             const Destinations& destinations)
{
  constexpr std::string_view Bom = "\xEF\xBB\xBF";
  if (octets.starts_with(Bom)) {
    octets.remove_prefix(Bom.size());
  }
  // A file written on Linux is UTF-8; one from an older Windows tool, Windows-1252.
  const std::string texte = EstUtf8Valide(octets) ? std::string(octets) : Cp1252VersUtf8(octets);
  Lot lot;
  bool premiere = true;
  int numero = 0;
  std::string_view reste = texte;
  while (!reste.empty()) {
    ++numero;
    const std::size_t fin = reste.find('\n');
    std::string ligne(reste.substr(0, fin));
    reste = fin == std::string_view::npos ? std::string_view() : reste.substr(fin + 1);
    if (!ligne.empty() && ligne.back() == '\r') {
      ligne.pop_back();
    }
    const std::string propre = sansBlancs(ligne);
    if (propre.empty() || propre.front() == '#') {
      continue;
    }
    const std::vector<std::string> c = champs(propre);
    // The heading names the first field; any other line is an item, checked as such.
    const bool entete = premiere && minuscules(c[0]) == "nombre";
    premiere = false;
    if (entete) {
      continue;
    }
    const auto refus = [numero](const std::string& raison) {
      return Erreur{"Ligne " + std::to_string(numero) + " : " + raison, "Lot"};
    };
    if (c.size() < 5 || c.size() > 6) {
      return refus("5 ou 6 champs attendus (nombre;format;destination;envoi;poids[;recommande]), " +
                   std::to_string(c.size()) + " lus.");
    }
    if (!chiffres(c[0]) || c[0].size() > 4 || std::stoi(c[0]) < 1) {
      return refus("le nombre d'enveloppes « " + c[0] + " » n'est pas un nombre entier de 1 à " +
                   std::to_string(Lot::NombreMaximum) + ".");
    }
    const std::optional<std::string> poids = grammes(c[4]);
    if (!poids) {
      return refus("le poids « " + c[4] + " » n'est pas un poids en grammes (20, 250 g, 1 kg).");
    }
    ChoixEnvoi choix;
    choix.format = minuscules(c[1]);
    const std::string destination = minuscules(c[2]);
    if (destination == "france" || destination == "outre-mer" || destination == "international") {
      choix.destination = destination;
    } else {
      choix.pays = c[2];
    }
    choix.envoi = minuscules(c[3]);
    if (c.size() == 6 && !c[5].empty()) {
      choix.recommande = c[5];
    }
    choix.poids = *poids;

    PlateformeMuette plateforme;
    Affranchissement a(tarifs, destinations, plateforme);
    a.CalculerLeTarif();
    if (const std::optional<std::string> refuse = OptionsEnvoi::Appliquer(a, destinations, choix)) {
      return refus(*refuse);
    }
    const ObjetPostal& objet = a.objet();
    if ((objet.pays == Pays::OutreMer && objet.indexDomTom < 0) ||
        (objet.pays == Pays::International && objet.indexInternational < 0)) {
      return refus("choisissez un territoire ou un pays de " + std::string(FichierDestinations) +
                   " au lieu de « " + c[2] + " ».");
    }
    if (a.Prix() == Affranchissement::Inconnu || ValeurNumerique(a.Prix()) <= 0.0) {
      return refus(a.zone().Label15.empty() ? std::string("Affranchissement impossible.")
                                            : a.zone().Label15 + ".");
    }
    LigneLot ligneLot;
    ligneLot.envoi = DescriptionEnvoi(a);
    ligneLot.nombre = std::stoi(c[0]);
    ligneLot.numero = numero;
    lot.ajouter(std::move(ligneLot));
  }
  if (lot.vide()) {
    return Erreur{"Le lot ne contient aucun envoi.", "Lot"};
  }
  return lot;
}

} // namespace oblitrix::cli
