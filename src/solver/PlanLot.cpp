// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/PlanLot.h"

#include <cmath>
#include <map>

#include "base/Nombres.h"
#include "solver/Lot.h"
#include "stock/AnnulationDiminution.h"
#include "stock/StockTimbres.h"

namespace oblitrix {

int EnveloppePlan::nombreTimbres() const
{
  int n = 0;
  for (const TimbresPris& t : timbres) {
    n += t.nombre;
  }
  return n;
}

std::int64_t Centimes(double euros)
{
  const double c = std::nearbyint(ArrondiDeuxDecimalesPair(euros) * 100.0);
  if (!(c == c) || c > 1e12 || c < -1e12) {
    return 0;
  }
  return static_cast<std::int64_t>(c);
}

std::string TexteCentimes(long long centimes)
{
  return FormatDeuxDecimales(static_cast<double>(centimes) / 100.0);
}

std::string PresentationPlan::Timbre(int ligneStock) const
{
  const std::string& libelle = stock_.cellule(ligneStock, StockTimbres::ColonnePermanente);
  if (!libelle.empty()) {
    return libelle;
  }
  const std::string& francs = stock_.cellule(ligneStock, StockTimbres::ColonneFrancs);
  if (ValeurNumerique(francs) != 0.0) {
    return FormatDeuxDecimales(ValeurNumerique(francs)) + " F";
  }
  return FormatDeuxDecimales(
             ValeurNumerique(stock_.cellule(ligneStock, StockTimbres::ColonneEuros))) +
         " €";
}

std::string PresentationPlan::Affranchissements(std::size_t ligneLot) const
{
  // Envelopes whose stamps read the same are one group, whatever rows the stamps come from;
  // groups keep the order of their first envelope.
  std::vector<std::pair<std::string, long long>> groupes;
  std::map<std::string, std::size_t> index;
  for (const EnveloppePlan& e : plan_.enveloppes) {
    if (e.ligneLot != ligneLot) {
      continue;
    }
    std::vector<std::pair<std::string, int>> timbres;
    for (const TimbresPris& t : e.timbres) {
      const std::string nom = Timbre(t.ligneStock);
      if (!timbres.empty() && timbres.back().first == nom) {
        timbres.back().second += t.nombre;
      } else {
        timbres.emplace_back(nom, t.nombre);
      }
    }
    std::string texte;
    for (const auto& [nom, nombre] : timbres) {
      texte += (texte.empty() ? "" : " + ") + std::to_string(nombre) + " × " + nom;
    }
    auto [it, nouveau] = index.try_emplace(texte, groupes.size());
    if (nouveau) {
      groupes.emplace_back(texte, 0);
    }
    ++groupes[it->second].second;
  }
  std::string resultat;
  for (const auto& [texte, nombre] : groupes) {
    resultat += (resultat.empty() ? "" : " ; ") + TexteEnveloppes(nombre) + " : " + texte;
  }
  return resultat;
}

std::string PresentationPlan::NonAffranchies() const
{
  long long nombre = 0;
  long long manque = 0;
  for (std::size_t j = 0; j < plan_.nonAffranchies.size() && j < lot_.lignes().size(); ++j) {
    nombre += plan_.nonAffranchies[j];
    manque += plan_.nonAffranchies[j] * Centimes(lot_.lignes()[j].prix());
  }
  if (nombre == 0) {
    return {};
  }
  return TexteEnveloppes(nombre) + " sans timbres : il manque " + TexteCentimes(manque) + " €";
}

long long PresentationPlan::PrixTotal() const
{
  long long total = 0;
  for (const LigneLot& l : lot_.lignes()) {
    total += static_cast<long long>(l.nombre) * Centimes(l.prix());
  }
  return total;
}

std::vector<TimbresPris> PresentationPlan::TimbresUtilises() const
{
  std::map<int, int> parLigne;
  for (const EnveloppePlan& e : plan_.enveloppes) {
    for (const TimbresPris& t : e.timbres) {
      parLigne[t.ligneStock] += t.nombre;
    }
  }
  std::vector<TimbresPris> resultat;
  for (const auto& [ligne, nombre] : parLigne) {
    resultat.push_back({ligne, nombre});
  }
  return resultat;
}

std::string PresentationPlan::TexteTimbresUtilises() const
{
  std::string texte;
  for (const TimbresPris& t : TimbresUtilises()) {
    texte += (texte.empty() ? "" : ", ") + std::to_string(t.nombre) + " × " + Timbre(t.ligneStock);
  }
  return texte;
}

std::string PresentationPlan::TexteComparaison() const
{
  const BilanAffranchissement& seul = plan_.unParUn;
  const BilanAffranchissement& lot = plan_.bilan;
  std::string texte =
      "Un par un, avec la première solution à chaque fois : " + TexteEnveloppes(seul.affranchies) +
      " affranchie" + (seul.affranchies == 1 ? "" : "s") + ", surplus " +
      TexteCentimes(seul.surplus) + " €, " + std::to_string(seul.timbres) + " timbre" +
      (seul.timbres == 1 ? "" : "s") + ".";
  if (lot.affranchies > seul.affranchies) {
    const long long de = lot.affranchies - seul.affranchies;
    texte += " Le plan affranchit " + TexteEnveloppes(de) + " de plus";
    texte +=
        Economie() >= 0 ? ", avec " + TexteCentimes(Economie()) + " € de surplus en moins." : ".";
  } else if (Economie() > 0) {
    texte += " Économie du plan : " + TexteCentimes(Economie()) + " €.";
  } else {
    texte += " Le plan n'économise rien sur ce stock.";
  }
  return texte;
}

std::string PresentationPlan::TexteOptimalite() const
{
  if (plan_.optimal) {
    return "Plan optimal (prouvé).";
  }
  const std::string pourquoi = plan_.raison.empty() ? "" : " (" + plan_.raison + ")";
  if (!plan_.ecart) {
    return "Plan non prouvé optimal" + pourquoi +
           " : d'autres enveloppes pourraient peut-être être affranchies.";
  }
  if (*plan_.ecart == 0) {
    return "Surplus minimal prouvé ; le nombre de timbres n'est pas prouvé minimal" + pourquoi +
           ".";
  }
  return "Plan non prouvé optimal" + pourquoi + " : le surplus dépasse d'au plus " +
         TexteCentimes(*plan_.ecart) + " € le plus petit possible.";
}

std::string PresentationPlan::QuestionDiminuer() const
{
  return "Diminuer le stock de timbres des quantités calculées pour ce lot (" +
         TexteEnveloppes(plan_.bilan.affranchies) + ") : " + TexteTimbresUtilises() + " ?";
}

std::vector<std::string> PresentationPlan::Bilan() const
{
  std::vector<std::string> lignes;
  lignes.push_back("Prix total : " + TexteCentimes(PrixTotal()) + " €");
  std::string timbres = "Timbres utilisés : " + std::to_string(plan_.bilan.timbres);
  if (plan_.bilan.timbres > 0) {
    timbres += " (" + TexteTimbresUtilises() + ")";
  }
  lignes.push_back(std::move(timbres));
  lignes.push_back("Surplus total : " + TexteCentimes(plan_.bilan.surplus) + " €");
  if (std::string manque = NonAffranchies(); !manque.empty()) {
    lignes.push_back(std::move(manque));
  }
  lignes.push_back(TexteComparaison());
  lignes.push_back(TexteOptimalite());
  return lignes;
}

EnvoiJournal PresentationPlan::EnvoiDuLot() const
{
  std::vector<long long> payees(lot_.lignes().size(), 0);
  long long prix = 0;
  for (const EnveloppePlan& e : plan_.enveloppes) {
    if (e.ligneLot < payees.size()) {
      ++payees[e.ligneLot];
      prix += e.prixCentimes;
    }
  }
  EnvoiJournal envoi;
  envoi.format = FormatLot;
  long long nombre = 0;
  for (std::size_t j = 0; j < payees.size(); ++j) {
    if (payees[j] == 0) {
      continue;
    }
    const LigneLot& l = lot_.lignes()[j];
    envoi.destination += (envoi.destination.empty() ? "" : " + ") + std::to_string(payees[j]) +
                         " × " + TexteEnvoiCourt(l.envoi);
    envoi.poids += static_cast<double>(payees[j]) * l.envoi.poids;
    nombre += payees[j];
  }
  envoi.service = TexteEnveloppes(nombre);
  envoi.poids = ArrondiDeuxDecimalesPair(envoi.poids);
  envoi.prix = static_cast<double>(prix) / 100.0;
  return envoi;
}

void RetirerTimbres(StockTimbres& stock, const std::vector<TimbresPris>& timbres)
{
  for (const TimbresPris& t : timbres) {
    const double q =
        ArrondiPair(ValeurNumerique(stock.cellule(t.ligneStock, StockTimbres::ColonneQuantite)));
    stock.definirCellule(t.ligneStock, StockTimbres::ColonneQuantite, TexteDecimal(q - t.nombre));
  }
  stock.Calculertotal();
}

} // namespace oblitrix
