// SPDX-License-Identifier: GPL-3.0-or-later
#include "tariffs/CodesPermanents.h"

#include "base/Nombres.h"

#include <algorithm>

namespace oblitrix {

namespace {

constexpr std::array<CodePermanent, NombrePermanents> codes = {{
    {"20EF", "20g economique"},
    {"20VF", "20g vert"},
    {"20PF", "20g prioritaire"},
    {"20PE", "20g prioritaire Europe"},
    {"20PM", "20g prioritaire Monde"},
    {"50VF", "50g vert"},
    {"50PF", "50g prioritaire"},
    {"100PF", "100g prioritaire"},
    {"250PF", "250g prioritaire"},
}};

} // namespace

const std::array<CodePermanent, NombrePermanents>& CodesPermanents()
{
  return codes;
}

std::string CodeDuLibelle(std::string_view libelle)
{
  for (const CodePermanent& c : codes) {
    if (c.libelle == libelle) {
      return std::string(c.code);
    }
  }
  return {};
}

std::string LibelleDuCode(std::string_view texte)
{
  for (const CodePermanent& c : codes) {
    if ("[" + std::string(c.code) + "]" == texte) {
      return std::string(c.libelle);
    }
  }
  return {};
}

double ValeurDuCode(std::string_view texte, const Tarifs& tarifs, Avertissements& avertissements)
{
  std::string s;
  for (char ch : texte) {
    if (ch != '[' && ch != ']') {
      s += ch;
    }
  }
  if (s.size() < 2) {
    return 0.0;
  }
  const auto poids = EntierSature<std::int32_t>(ArrondiPair(ValeurNumerique(s)));
  const std::string service =
      s[s.size() - 2] > '9' ? s.substr(s.size() - 2) : s.substr(s.size() - 1);
  return ValeurPermanente(service, poids, tarifs, avertissements);
}

double ValeurPermanente(std::string_view service, std::int32_t poids, const Tarifs& tarifs,
                        Avertissements& avertissements)
{
  const TableauTarifs* t = nullptr;
  int colonne = 0;
  if (service == "P" || service == "PF") {
    t = &tarifs.GrilleLettreR;
    colonne = 1;
  } else if (service == "PE") {
    t = &tarifs.GrilleLettreR;
    colonne = 2;
  } else if (service == "PM") {
    t = &tarifs.GrilleLettreR;
    colonne = 3;
  } else if (service == "PO") {
    t = &tarifs.GrilleLettreR;
    colonne = 4;
  } else if (service == "E" || service == "EF") {
    t = &tarifs.GrilleLettreE;
    colonne = 1;
  } else if (service == "V" || service == "VF") {
    t = &tarifs.GrilleLettreV;
    colonne = 1;
  } else {
    avertissements.push_back("Code erreur " + std::string(service));
    return 0.0;
  }
  int n = t->derniereTranche();
  while (n > 0) {
    const auto w = EntierSature<std::int32_t>(ArrondiPair(ValeurNumerique(t->cellule(n, 0))));
    if (w <= poids) {
      break;
    }
    --n;
  }
  return ValeurNumerique(t->cellule(std::max(n, 0), colonne));
}

std::vector<std::string> RemplirListePermanents()
{
  std::vector<std::string> liste{""};
  for (const CodePermanent& c : codes) {
    liste.emplace_back(c.libelle);
  }
  return liste;
}

} // namespace oblitrix
