// SPDX-License-Identifier: GPL-3.0-or-later
#include "tariffs/CodesZone.h"

#include "tariffs/Tarifs.h"

#include <algorithm>
#include <vector>

namespace oblitrix {

namespace {

// The first column of the Outre-Mer prices: the zone letters stand before it.
constexpr int PremiereColonneOutreMerLettres = 4;
constexpr int PremiereColonneOutreMerColis = 5;

// The zone letters whose column (letter − 63, A being 2) is a foreign zone of every table.
std::vector<std::string> lettresDeZone(int premiereOutreMer, const TableauTarifs& a,
                                       const TableauTarifs& b)
{
  const int fin = std::min({premiereOutreMer, a.colonnes(), b.colonnes()});
  std::vector<std::string> lettres;
  for (int colonne = 2; colonne < fin && colonne <= 'Z' - 63; ++colonne) {
    lettres.emplace_back(1, static_cast<char>(colonne + 63));
  }
  return lettres;
}

std::string enCapitales(std::string_view texte)
{
  const std::size_t debut = texte.find_first_not_of(" \t");
  if (debut == std::string_view::npos) {
    return {};
  }
  std::string code(texte.substr(debut, texte.find_last_not_of(" \t") + 1 - debut));
  for (char& c : code) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return code;
}

// "A, B" or "A".
std::string liste(const std::vector<std::string>& codes)
{
  std::string texte;
  for (const std::string& code : codes) {
    texte += (texte.empty() ? "" : ", ") + code;
  }
  return texte;
}

Erreur refus(std::string_view texte, std::string_view colonne, const std::string& possibles)
{
  return Erreur{"« " + std::string(texte) + " » n'est pas un code " + std::string(colonne) +
                    ". Codes possibles : " + possibles + ".",
                "Zones de destination"};
}

} // namespace

Resultat<std::string> CelluleDeDestination(int colonne, std::string_view texte,
                                           const Tarifs& tarifs)
{
  if (colonne == ColonneNom) {
    const bool uneLigne = std::none_of(texte.begin(), texte.end(), [](char c) {
      return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
    if (!uneLigne) {
      return Erreur{"Le nom d'une destination tient sur une ligne, sans tabulation.",
                    "Zones de destination"};
    }
    if (texte.find_first_not_of(' ') == std::string_view::npos) {
      return Erreur{"Le nom d'une destination ne peut pas être vide.", "Zones de destination"};
    }
    return std::string(texte);
  }

  const std::string code = enCapitales(texte);
  std::vector<std::string> connus;
  std::string possibles;
  std::string nomColonne;
  switch (colonne) {
  case ColonneCodeColis:
  case ColonneCodeLettre: {
    const bool colis = colonne == ColonneCodeColis;
    connus = colis ? lettresDeZone(PremiereColonneOutreMerColis, tarifs.GrilleColisR,
                                   tarifs.GrilleColisE)
                   : lettresDeZone(PremiereColonneOutreMerLettres, tarifs.GrilleLettreR,
                                   tarifs.GrilleLettreE);
    possibles = liste(connus) + " (zones), @ (tarif de la France métropolitaine), ? (pas " +
                (colis ? "de colis" : "de lettre") + "), OM1, OM2 (outre-mer) ou vide (zone A)";
    connus.insert(connus.end(), {"@", "?", "OM1", "OM2", ""});
    nomColonne = colis ? "de zone Colis" : "de zone Lettre";
    break;
  }
  case ColonneCodeLivres:
    connus = {"LB2", ""};
    possibles = "LB2 (seconde colonne des livres) ou vide (première colonne)";
    nomColonne = "Livres";
    break;
  case ColonneCodeSuivie:
    connus = {"LS", "LSA", "LSB", "LSO", ""};
    possibles = "LS, LSA, LSB (étranger), LSO (outre-mer) ou vide (pas de lettre suivie)";
    nomColonne = "Suivie";
    break;
  default:
    return std::string(texte);
  }
  if (std::find(connus.begin(), connus.end(), code) == connus.end()) {
    return refus(texte, nomColonne, possibles);
  }
  return code;
}

} // namespace oblitrix
