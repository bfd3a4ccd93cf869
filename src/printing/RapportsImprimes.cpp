// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/RapportsImprimes.h"

#include <array>
#include <cstdio>

namespace oblitrix {

namespace {

constexpr const char* TitreBoiteImpression = "Impression";

} // namespace

DemandeImpression DemandeImpressionStock(std::chrono::year_month_day aujourdhui)
{
  char date[16];
  std::snprintf(date, sizeof date, "%02u/%02u/%04d", static_cast<unsigned>(aujourdhui.day()),
                static_cast<unsigned>(aujourdhui.month()), static_cast<int>(aujourdhui.year()));
  return {"Impression du stock de timbres ?", TitreBoiteImpression,
          std::string("Timbres en stock au ") + date};
}

DemandeImpression DemandeImpressionSolution(std::string_view texteDuPrix)
{
  return {"Impression de la solution ?", TitreBoiteImpression,
          "solution pour " + std::string(texteDuPrix) + " €"};
}

std::string PrefixeTitreTarif(int ongletTarifs)
{
  static const std::array<const char*, 6> prefixes = {
      "Tarifs Lettre rapide - ", "Tarifs Lettre économique - ", "Tarifs Lettre verte - ",
      "Tarifs Colis rapide - ",  "Tarifs Colis économique - ",  "Zones de destination - "};
  if (ongletTarifs < 0 || ongletTarifs >= static_cast<int>(prefixes.size())) {
    return {};
  }
  return prefixes[static_cast<std::size_t>(ongletTarifs)];
}

DemandeImpression DemandeImpressionTarif(int ongletTarifs, std::string_view dateTarif)
{
  return {"Impression ?", TitreBoiteImpression,
          PrefixeTitreTarif(ongletTarifs) + std::string(dateTarif)};
}

std::int32_t DerniereLigneStock(const TableauImprimable& stock)
{
  for (std::size_t r = stock.nombreLignes(); r-- > 1;) {
    for (std::size_t c = 0; c < 3; ++c) {
      if (!stock.cellule(r, c).empty()) {
        return static_cast<std::int32_t>(r);
      }
    }
  }
  return 0;
}

std::string NomDeFichierPdf(std::string_view titre)
{
  std::string nom;
  for (char caractere : titre) {
    const auto octet = static_cast<unsigned char>(caractere);
    if (caractere == '/' || caractere == '\\') {
      nom += '-';
    } else if (octet < 0x20 || octet == 0x7F) {
      nom += ' ';
    } else {
      nom += caractere;
    }
  }
  // No hidden file, no blank edges.
  const auto debut = nom.find_first_not_of(" .");
  const auto fin = nom.find_last_not_of(' ');
  nom = debut == std::string::npos ? std::string() : nom.substr(debut, fin - debut + 1);
  if (nom.empty()) {
    nom = "Impression";
  }
  return nom + ".pdf";
}

} // namespace oblitrix
