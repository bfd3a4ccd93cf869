#include "update/DescriptionMaj.h"

#include "tariffs/FichierTexte.h"

namespace oblitrix {

namespace {

constexpr std::string_view TexteRefus = "401 Authorization Required";
constexpr std::size_t LignesLues = 3;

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

} // namespace

DescriptionMaj::DescriptionMaj(std::string_view octets) : lignes_(LignesTexte(octets))
{
  if (!lignes_.empty())
    versionOfferte_ = lignes_[0];
  if (lignes_.size() >= 2)
    dateTarifsOfferte_ = lignes_[1];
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

bool VersionPlusRecente(std::string_view offerte, std::string_view actuelle)
{
  const std::size_t commun = std::min(offerte.size(), actuelle.size());
  for (std::size_t i = 0; i < commun; ++i) {
    const auto a = static_cast<unsigned char>(offerte[i]);
    const auto b = static_cast<unsigned char>(actuelle[i]);
    if (a != b)
      return a > b;
  }
  return offerte.size() > actuelle.size();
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
