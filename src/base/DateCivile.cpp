// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/DateCivile.h"

#include "base/ComparaisonTexte.h"

#include <array>
#include <charconv>
#include <ctime>
#include <vector>

namespace oblitrix {

namespace {

constexpr std::array<std::string_view, 12> NomsDesMois = {
    "janvier", "février", "mars",      "avril",   "mai",      "juin",
    "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};

bool estBissextile(int annee)
{
  return (annee % 4 == 0 && annee % 100 != 0) || annee % 400 == 0;
}

int joursDuMois(int annee, int mois)
{
  constexpr std::array<int, 12> jours = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return mois == 2 && estBissextile(annee) ? 29 : jours[static_cast<std::size_t>(mois - 1)];
}

int moisDuNom(std::string_view mot)
{
  const std::string cle = SansAccentNiCasse(mot);
  for (std::size_t i = 0; i < NomsDesMois.size(); ++i) {
    if (cle == SansAccentNiCasse(NomsDesMois[i])) {
      return static_cast<int>(i) + 1;
    }
  }
  return 0;
}

bool estChiffre(char c)
{
  return c >= '0' && c <= '9';
}

// A whole number made of 1 to `maximum` digits and nothing else.
std::optional<int> nombre(std::string_view texte, std::size_t maximum)
{
  if (texte.empty() || texte.size() > maximum) {
    return std::nullopt;
  }
  int valeur = 0;
  const auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), valeur);
  if (erreur != std::errc() || fin != texte.data() + texte.size()) {
    return std::nullopt;
  }
  return valeur;
}

// Words: runs of letters (any non-ASCII byte counts as a letter) and digits, and "/" kept as a
// word of its own so that "01/01/2027" reads as five words.
std::vector<std::string_view> mots(std::string_view texte)
{
  std::vector<std::string_view> liste;
  std::size_t debut = 0;
  const auto couper = [&](std::size_t fin) {
    if (fin > debut) {
      liste.push_back(texte.substr(debut, fin - debut));
    }
  };
  for (std::size_t i = 0; i < texte.size(); ++i) {
    const auto c = static_cast<unsigned char>(texte[i]);
    const bool lettre = c >= 0x80 || estChiffre(static_cast<char>(c)) || (c >= 'a' && c <= 'z') ||
                        (c >= 'A' && c <= 'Z');
    if (!lettre) {
      couper(i);
      if (c == '/') {
        liste.push_back(texte.substr(i, 1));
      }
      debut = i + 1;
    }
  }
  couper(texte.size());
  return liste;
}

// "1er" or "1", "15".
std::optional<int> jourEcrit(std::string_view mot)
{
  if (mot.size() > 2 && SansAccentNiCasse(mot.substr(mot.size() - 2)) == "er") {
    mot.remove_suffix(2);
  }
  return nombre(mot, 2);
}

} // namespace

bool DateValide(DateCivile date)
{
  return date.annee >= 1 && date.annee <= 9999 && date.mois >= 1 && date.mois <= 12 &&
         date.jour >= 1 && date.jour <= joursDuMois(date.annee, date.mois);
}

std::optional<DateCivile> LireDateCivile(std::string_view texte)
{
  const std::vector<std::string_view> liste = mots(texte);
  for (std::size_t i = 0; i < liste.size(); ++i) {
    // 1er janvier 2027
    if (i + 2 < liste.size()) {
      const std::optional<int> jour = jourEcrit(liste[i]);
      const int mois = moisDuNom(liste[i + 1]);
      const std::optional<int> annee =
          liste[i + 2].size() == 4 ? nombre(liste[i + 2], 4) : std::nullopt;
      if (jour && mois != 0 && annee) {
        const DateCivile date{*annee, mois, *jour};
        if (DateValide(date)) {
          return date;
        }
      }
    }
    // 01/01/2027
    if (i + 4 < liste.size() && liste[i + 1] == "/" && liste[i + 3] == "/" &&
        liste[i + 4].size() == 4) {
      const std::optional<int> jour = nombre(liste[i], 2);
      const std::optional<int> mois = nombre(liste[i + 2], 2);
      const std::optional<int> annee = nombre(liste[i + 4], 4);
      if (jour && mois && annee) {
        const DateCivile date{*annee, *mois, *jour};
        if (DateValide(date)) {
          return date;
        }
      }
    }
  }
  return std::nullopt;
}

std::optional<DateCivile> LireDateIso(std::string_view texte)
{
  if (texte.size() != 10 || texte[4] != '-' || texte[7] != '-') {
    return std::nullopt;
  }
  DateCivile date;
  const auto lire = [texte](std::size_t debut, std::size_t longueur, int& valeur) {
    const char* fin = texte.data() + debut + longueur;
    const auto r = std::from_chars(texte.data() + debut, fin, valeur);
    return r.ec == std::errc() && r.ptr == fin;
  };
  if (!lire(0, 4, date.annee) || !lire(5, 2, date.mois) || !lire(8, 2, date.jour) ||
      !DateValide(date)) {
    return std::nullopt;
  }
  return date;
}

std::string TexteDateCivile(DateCivile date)
{
  if (!DateValide(date)) {
    return {};
  }
  return std::to_string(date.jour) + (date.jour == 1 ? "er " : " ") +
         std::string(NomsDesMois[static_cast<std::size_t>(date.mois - 1)]) + " " +
         std::to_string(date.annee);
}

DateCivile AujourdhuiSysteme()
{
  const std::time_t maintenant = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&maintenant, &local) == nullptr) {
    return {};
  }
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

} // namespace oblitrix
