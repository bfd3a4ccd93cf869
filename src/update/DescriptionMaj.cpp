// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/DescriptionMaj.h"

#include "base/FichierTexte.h"

#include <algorithm>

namespace oblitrix {

namespace {

constexpr std::string_view TexteRefus = "401 Authorization Required";
constexpr std::size_t LignesLues = 200;
constexpr std::size_t PremiereLigneEmpreinte = 3; // lines 1 to 3 keep their original meaning

std::vector<std::string> LignesTexte(std::string_view octets)
{
  std::vector<std::string> lignes;
  std::size_t debut = 0;
  while (debut < octets.size() && lignes.size() < LignesLues) {
    const std::size_t cr = octets.find('\r', debut);
    if (cr == std::string_view::npos) {
      lignes.push_back(Cp1252VersUtf8(octets.substr(debut)));
      break;
    }
    lignes.push_back(Cp1252VersUtf8(octets.substr(debut, cr - debut)));
    debut = cr + 1;
    if (debut < octets.size() && octets[debut] == '\n')
      ++debut;
  }
  return lignes;
}

bool EstHexadecimal(std::string_view texte)
{
  return texte.size() == 64 && std::all_of(texte.begin(), texte.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// The parts of a version, each without its leading zeros.
std::vector<std::string_view> Parties(std::string_view version)
{
  std::vector<std::string_view> parties;
  while (true) {
    const std::size_t point = version.find('.');
    std::string_view partie = version.substr(0, point);
    while (partie.size() > 1 && partie.front() == '0')
      partie.remove_prefix(1);
    parties.push_back(partie);
    if (point == std::string_view::npos)
      break;
    version.remove_prefix(point + 1);
  }
  return parties;
}

} // namespace

DescriptionMaj::DescriptionMaj(std::string_view octets) : lignes_(LignesTexte(octets))
{
  if (!lignes_.empty())
    versionOfferte_ = lignes_[0];
  if (lignes_.size() >= 2)
    dateTarifsOfferte_ = lignes_[1];
  for (std::size_t i = PremiereLigneEmpreinte; i < lignes_.size(); ++i) {
    const std::optional<std::pair<std::string, std::string>> lue = LireLigneEmpreinte(lignes_[i]);
    if (!lue)
      continue;
    // A file listed twice is ambiguous: neither entry counts.
    if (!empreintes_.emplace(lue->first, lue->second).second)
      empreintes_[lue->first].clear();
  }
}

std::optional<std::pair<std::string, std::string>> LireLigneEmpreinte(std::string_view ligne)
{
  const std::size_t fin = ligne.rfind(") = ");
  if (!ligne.starts_with("SHA256 (") || fin == std::string_view::npos || fin < 8)
    return std::nullopt;
  std::string nom(ligne.substr(8, fin - 8));
  std::string empreinte(ligne.substr(fin + 4));
  if (!EstHexadecimal(empreinte) || nom.empty())
    return std::nullopt;
  return std::pair{std::move(nom), std::move(empreinte)};
}

bool DescriptionMaj::Refusee() const
{
  return versionOfferte_.find(TexteRefus) != std::string::npos;
}

bool DescriptionMaj::Lisible() const
{
  return lignes_.size() >= 2 && EstTexteDeVersion(versionOfferte_);
}

bool DescriptionMaj::TarifsPerimes(std::string_view dateTarifs) const
{
  return dateTarifsOfferte_ != dateTarifs;
}

bool DescriptionMaj::ProgrammePerime(std::string_view versionAppli) const
{
  return VersionPlusRecente(versionOfferte_, versionAppli);
}

std::optional<std::string> DescriptionMaj::Empreinte(std::string_view nomFichier) const
{
  const auto trouve = empreintes_.find(nomFichier);
  if (trouve == empreintes_.end() || trouve->second.empty())
    return std::nullopt;
  return trouve->second;
}

std::string DescriptionMaj::LigneEmpreinte(std::string_view nomFichier, std::string_view empreinte)
{
  return "SHA256 (" + std::string(nomFichier) + ") = " + std::string(empreinte);
}

bool VersionPlusRecente(std::string_view offerte, std::string_view actuelle)
{
  if (!EstTexteDeVersion(offerte))
    return false;
  if (!EstTexteDeVersion(actuelle))
    return true;
  const std::vector<std::string_view> a = Parties(offerte);
  const std::vector<std::string_view> b = Parties(actuelle);
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    if (a[i].size() != b[i].size())
      return a[i].size() > b[i].size();
    if (a[i] != b[i])
      return a[i] > b[i];
  }
  return a.size() > b.size();
}

bool EstTexteDeVersion(std::string_view texte)
{
  bool chiffreAttendu = true;
  for (const char c : texte) {
    if (c >= '0' && c <= '9')
      chiffreAttendu = false;
    else if (c == '.' && !chiffreAttendu)
      chiffreAttendu = true;
    else
      return false;
  }
  return !chiffreAttendu;
}

} // namespace oblitrix
