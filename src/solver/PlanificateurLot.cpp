// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/PlanificateurLot.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>

#include "base/Nombres.h"
#include "solver/ListeSoluces.h"
#include "solver/Lot.h"
#include "solver/ProgrammeEntier.h"
#include "solver/Recherche.h"
#include "stock/StockTimbres.h"

namespace oblitrix {

namespace {

using Horloge = std::chrono::steady_clock;

// Above this, a whole objective is no longer told apart from its neighbour by GLPK's relative
// tolerance: criteria are then solved one after the other instead of weighted together.
constexpr double ObjectifMaximum = 1e8;

// Nodes of one listing before it gives up: the listing of a price in the tens of euros from
// a stock of one-cent stamps would never end.
constexpr long long NoeudsMaximum = 20'000'000;

// One way to frank an envelope of a price: counts of kinds, largest kind first.
struct Franchissement
{
  std::vector<std::pair<int, int>> comptes; // kind, stamps
  long long total = 0;                      // cents
  int timbres = 0;
  int permanentes = 0;
  int euros = 0; // euro stamps, neither francs nor permanent validity
};

struct Listage
{
  std::vector<Franchissement> liste;
  bool complet = true;
};

// Every franking of the price with at most K stamps, overpaying at most plafond: stamps by value,
// largest first, every partial total below the price, so that the last (smallest) stamp reaches
// it and none can be left out. Counts stop at each kind's stock.
class Lister
{
public:
  Lister(const std::vector<SortePlan>& sortes, std::int64_t prix, int K, long long plafond,
         std::size_t budget, Horloge::time_point fin)
      : sortes_(sortes), prix_(prix), K_(K), plafond_(plafond), budget_(budget), fin_(fin),
        comptes_(sortes.size(), 0)
  {
  }

  Listage lister()
  {
    parcourir(0, 0, 0);
    return std::move(resultat_);
  }

private:
  void parcourir(std::size_t debut, int c, long long t)
  {
    for (std::size_t i = debut; i < sortes_.size() && resultat_.complet; ++i) {
      const long long v = sortes_[i].centimes;
      if (t + v * (K_ - c) < prix_) {
        break; // the kinds after this one are smaller still
      }
      if (++noeuds_ > NoeudsMaximum || ((noeuds_ & 4095) == 0 && Horloge::now() > fin_)) {
        resultat_.complet = false;
        return;
      }
      if (comptes_[i] >= sortes_[i].quantite) {
        continue;
      }
      if (t + v >= prix_) {
        if (t + v - prix_ <= plafond_) {
          noter(i, t + v, c + 1);
        }
        continue;
      }
      if (c + 1 < K_) {
        ++comptes_[i];
        pile_.push_back(i);
        parcourir(i, c + 1, t + v);
        pile_.pop_back();
        --comptes_[i];
      }
    }
  }

  void noter(std::size_t dernier, long long total, int timbres)
  {
    if (resultat_.liste.size() >= budget_) {
      resultat_.complet = false;
      return;
    }
    Franchissement f;
    f.total = total;
    f.timbres = timbres;
    pile_.push_back(dernier);
    for (std::size_t k : pile_) {
      if (f.comptes.empty() || f.comptes.back().first != static_cast<int>(k)) {
        f.comptes.emplace_back(static_cast<int>(k), 0);
      }
      ++f.comptes.back().second;
      const SortePlan& s = sortes_[k];
      f.permanentes += s.permanente ? 1 : 0;
      f.euros += s.permanente || s.francs ? 0 : 1;
    }
    pile_.pop_back();
    resultat_.liste.push_back(std::move(f));
  }

  const std::vector<SortePlan>& sortes_;
  std::int64_t prix_;
  int K_;
  long long plafond_;
  std::size_t budget_;
  Horloge::time_point fin_;
  std::vector<long long> comptes_;
  std::vector<std::size_t> pile_;
  long long noeuds_ = 0;
  Listage resultat_;
};

// A criterion to minimise: its terms and the largest value it can take.
struct Critere
{
  ProgrammeEntier::Termes termes;
  double maximum = 0.0;
};

// What a lexicographic solve reached.
struct Lexicographique
{
  std::vector<double> valeurs; // empty when no solution came back
  bool prouve = false;
  std::size_t premierNonProuve = 0; // the first criterion not proven, when not prouve
  // For that criterion: no solution with the earlier ones at their values does better.
  double borne = 0.0;
};

double valeurDe(const ProgrammeEntier::Termes& termes, const std::vector<double>& valeurs)
{
  double v = 0.0;
  for (const auto& [variable, coefficient] : termes) {
    v += coefficient * valeurs[static_cast<std::size_t>(variable)];
  }
  return v;
}

// Minimises the criteria in order: criteria whose weighted sum stays a small whole number are
// solved together, each group then held at its best for the next.
Lexicographique minimiserDansLOrdre(ProgrammeEntier& programme,
                                    const std::vector<Critere>& criteres, std::size_t debut,
                                    std::size_t fin, Horloge::time_point limite,
                                    std::vector<double> depart = {})
{
  Lexicographique resultat;
  resultat.valeurs = std::move(depart);
  std::size_t i = debut;
  while (i < fin) {
    // The group [i, j): weights so that one unit of a criterion outweighs all that follow.
    std::size_t j = i + 1;
    double maximum = criteres[i].maximum;
    while (j < fin &&
           maximum * (criteres[j].maximum + 1.0) + criteres[j].maximum <= ObjectifMaximum) {
      maximum = maximum * (criteres[j].maximum + 1.0) + criteres[j].maximum;
      ++j;
    }
    std::vector<double> poids(j - i, 1.0);
    for (std::size_t k = j - i - 1; k-- > 0;) {
      poids[k] = poids[k + 1] * (criteres[i + k + 1].maximum + 1.0);
    }
    ProgrammeEntier::Termes objectif;
    for (std::size_t k = i; k < j; ++k) {
      for (const auto& [variable, coefficient] : criteres[k].termes) {
        objectif.emplace_back(variable, coefficient * poids[k - i]);
      }
    }
    const auto reste =
        std::chrono::duration_cast<std::chrono::milliseconds>(limite - Horloge::now());
    const ProgrammeEntier::Issue issue =
        programme.minimiser(objectif, std::max(reste, std::chrono::milliseconds(1)));
    if (issue.etat == ProgrammeEntier::Etat::Optimal) {
      resultat.valeurs = issue.valeurs;
      programme.ajouterContrainte(objectif, ProgrammeEntier::Sens::AuPlus, issue.valeur);
      i = j;
      continue;
    }
    // Time ran out (or nothing came back): the best found so far, proven only as far as the
    // bound tells. A solution of an earlier group is still a solution of this one.
    if (issue.etat == ProgrammeEntier::Etat::LimiteAtteinte) {
      resultat.valeurs = issue.valeurs;
    }
    const double borne = issue.etat == ProgrammeEntier::Etat::LimiteAtteinte
                             ? std::max(0.0, std::ceil(issue.borne - 1e-6))
                             : 0.0;
    // The bound of the weighted sum proves the group's first criteria whose weight it covers.
    std::size_t k = i;
    double borneRestante = borne;
    while (!resultat.valeurs.empty() && k < j) {
      const double v = valeurDe(criteres[k].termes, resultat.valeurs);
      const double minimumProuve = std::floor(borneRestante / poids[k - i] + 1e-9);
      if (minimumProuve < v) {
        break;
      }
      borneRestante -= v * poids[k - i];
      ++k;
    }
    resultat.premierNonProuve = k;
    resultat.borne =
        !resultat.valeurs.empty() && k < j ? std::floor(borneRestante / poids[k - i] + 1e-9) : 0.0;
    return resultat;
  }
  resultat.prouve = true;
  return resultat;
}

// The plan's envelopes from the number of envelopes of each line taking each franking: the
// stamps of a kind are taken from its rows in stock order.
std::vector<EnveloppePlan>
enveloppes(const Lot& lot, const std::vector<SortePlan>& sortes,
           const std::vector<std::vector<std::pair<const Franchissement*, long long>>>& choix)
{
  std::vector<std::vector<std::pair<int, long long>>> restes;
  for (const SortePlan& s : sortes) {
    restes.push_back(s.lignes);
  }
  std::vector<EnveloppePlan> resultat;
  for (std::size_t j = 0; j < choix.size(); ++j) {
    for (const auto& [f, nombre] : choix[j]) {
      for (long long e = 0; e < nombre; ++e) {
        EnveloppePlan enveloppe;
        enveloppe.ligneLot = j;
        enveloppe.prixCentimes = Centimes(lot.lignes()[j].prix());
        enveloppe.centimes = f->total;
        for (const auto& [sorte, compte] : f->comptes) {
          long long aPrendre = compte;
          for (auto& [ligne, reste] : restes[static_cast<std::size_t>(sorte)]) {
            const long long pris = std::min(reste, aPrendre);
            if (pris > 0) {
              enveloppe.timbres.push_back({ligne, static_cast<int>(pris)});
              reste -= pris;
              aPrendre -= pris;
            }
          }
        }
        resultat.push_back(std::move(enveloppe));
      }
    }
  }
  return resultat;
}

BilanAffranchissement bilanDe(const std::vector<EnveloppePlan>& liste)
{
  BilanAffranchissement bilan;
  for (const EnveloppePlan& e : liste) {
    ++bilan.affranchies;
    bilan.surplus += e.surplus();
    bilan.timbres += e.nombreTimbres();
  }
  return bilan;
}

// One by one with the first solution of the search; its envelopes too.
std::vector<EnveloppePlan> unParUn(const Lot& lot, const StockTimbres& stock)
{
  StockTimbres reste = stock;
  Recherche recherche(0u); // a fixed seed: the same stock gives the same sequence
  ListeSoluces liste;
  std::vector<EnveloppePlan> resultat;
  for (std::size_t j = 0; j < lot.lignes().size(); ++j) {
    const LigneLot& ligne = lot.lignes()[j];
    for (int e = 0; e < ligne.nombre; ++e) {
      recherche.methode2(ligne.prix(), reste, liste);
      liste.ordonner();
      if (!liste.contientSolution()) {
        continue;
      }
      EnveloppePlan enveloppe;
      enveloppe.ligneLot = j;
      enveloppe.prixCentimes = Centimes(ligne.prix());
      enveloppe.centimes = Centimes(ValeurNumerique(liste.cellule(1, ListeSoluces::ColonneValeur)));
      for (const LigneSoluce& l : liste.composition(1)) {
        enveloppe.timbres.push_back({l.ligneStock, l.nombre});
        const double q =
            ValeurNumerique(reste.cellule(l.ligneStock, StockTimbres::ColonneQuantite));
        reste.definirCellule(l.ligneStock, StockTimbres::ColonneQuantite,
                             TexteDecimal(ArrondiPair(q) - l.nombre));
      }
      resultat.push_back(std::move(enveloppe));
    }
  }
  return resultat;
}

// Whether plan a is better than plan b: more envelopes paid, then less overpayment, then fewer
// stamps.
bool meilleur(const BilanAffranchissement& a, const BilanAffranchissement& b)
{
  if (a.affranchies != b.affranchies) {
    return a.affranchies > b.affranchies;
  }
  if (a.surplus != b.surplus) {
    return a.surplus < b.surplus;
  }
  return a.timbres < b.timbres;
}

} // namespace

std::vector<SortePlan> PlanificateurLot::sortes(const StockTimbres& stock)
{
  std::vector<SortePlan> resultat;
  std::map<std::string, std::size_t> index;
  for (int r = 1; r <= StockTimbres::NombreLignes; ++r) {
    const double e = ValeurNumerique(stock.cellule(r, StockTimbres::ColonneEuros));
    const double f = ValeurNumerique(stock.cellule(r, StockTimbres::ColonneFrancs));
    const long long q = EntierSature<long long>(
        ArrondiPair(ValeurNumerique(stock.cellule(r, StockTimbres::ColonneQuantite))));
    const std::int64_t centimes = Centimes(e + f / FrancsParEuro);
    if ((e == 0.0 && f == 0.0) || q <= 0 || centimes < 1 || stock.aGarder(r)) {
      continue;
    }
    const std::string& libelle = stock.cellule(r, StockTimbres::ColonnePermanente);
    const std::string cle = std::to_string(centimes) + '|' + libelle + '|' +
                            (f != 0.0 ? FormatDeuxDecimales(f, '.') : std::string());
    auto [it, nouvelle] = index.try_emplace(cle, resultat.size());
    if (nouvelle) {
      SortePlan s;
      s.centimes = centimes;
      s.permanente = !libelle.empty();
      s.francs = f != 0.0 && libelle.empty();
      s.cle = cle;
      resultat.push_back(std::move(s));
    }
    SortePlan& s = resultat[it->second];
    s.quantite += q;
    s.lignes.emplace_back(r, q);
  }
  // Largest first; at equal value francs, then euros, then permanent validity, the order in
  // which a franking shows them.
  const auto rang = [](const SortePlan& s) { return s.francs ? 0 : (s.permanente ? 2 : 1); };
  std::stable_sort(resultat.begin(), resultat.end(), [&](const SortePlan& a, const SortePlan& b) {
    return a.centimes != b.centimes ? a.centimes > b.centimes : rang(a) < rang(b);
  });
  return resultat;
}

BilanAffranchissement PlanificateurLot::UnParUn(const Lot& lot, const StockTimbres& stock)
{
  return bilanDe(unParUn(lot, stock));
}

PlanLot PlanificateurLot::planifier(const Lot& lot, const StockTimbres& stock) const
{
  const Horloge::time_point limite = Horloge::now() + options_.tempsLimite;
  const int K = std::clamp(options_.maxTimbres, RechercheExhaustive::MaxTimbresMinimum,
                           RechercheExhaustive::MaxTimbresMaximum);
  const std::vector<SortePlan> sortes = PlanificateurLot::sortes(stock);
  const std::vector<LigneLot>& lignes = lot.lignes();

  PlanLot plan;
  const std::vector<EnveloppePlan> sequence = unParUn(lot, stock);
  plan.unParUn = bilanDe(sequence);

  long long plafondComplet = 0; // no minimal franking overpays a whole stamp
  for (const SortePlan& s : sortes) {
    plafondComplet = std::max<long long>(plafondComplet, s.centimes - 1);
  }
  long long enveloppesTotal = 0;
  for (const LigneLot& l : lignes) {
    enveloppesTotal += std::max(0, l.nombre);
  }

  // The best plan found, and what is proven of it.
  std::optional<std::vector<EnveloppePlan>> retenu;
  bool prouve = false;
  // Proven: no plan paying every envelope overpays less (in cents).
  long long borneSurplus = 0;
  // Proven: the most envelopes any plan pays, with the least overpayment of those at least
  // this (when the listing was complete but time ran out).
  std::optional<long long> borneCompleteSurplus;
  bool prouveSurplus = false;
  std::string raison;

  // All the frankings first: with the relaxation's reduced costs, one program is usually enough.
  // When they are too many, the ceiling starts low and rises.
  long long plafond = plafondComplet;
  bool toutDAbord = true;
  for (bool dernier = false; !dernier;) {
    // The frankings of each price, listed once per price.
    std::map<std::int64_t, Listage> parPrix;
    std::size_t budget = options_.franchissementsMaximum;
    bool complet = true;
    for (const LigneLot& l : lignes) {
      const std::int64_t prix = Centimes(l.prix());
      if (l.nombre <= 0 || prix <= 0 || parPrix.count(prix) != 0) {
        continue;
      }
      Listage listage = Lister(sortes, prix, K, plafond, budget, limite).lister();
      budget -= std::min(budget, listage.liste.size());
      complet = complet && listage.complet;
      parPrix.emplace(prix, std::move(listage));
    }
    if (!complet && toutDAbord && plafond > 0 && Horloge::now() < limite) {
      toutDAbord = false;
      plafond = 0;
      continue;
    }
    toutDAbord = false;
    if (!complet) {
      // The frankings listed still make plans, only not proven ones.
      raison = Horloge::now() > limite ? "temps écoulé" : "trop de combinaisons de timbres";
      dernier = true;
    }
    // The program: y[j][f] envelopes of line j franked with f, n[j] left without stamps; only
    // the frankings `garder` keeps (the position of each in its price's list).
    struct Modele
    {
      std::unique_ptr<ProgrammeEntier> programme = std::make_unique<ProgrammeEntier>();
      std::vector<std::vector<std::pair<const Franchissement*, int>>> variables;
      std::vector<std::vector<std::size_t>> positions;
      std::vector<Critere> criteres;
    };
    const auto construire = [&](const std::function<bool(std::size_t, std::size_t)>& garder) {
      Modele m;
      ProgrammeEntier& programme = *m.programme;
      m.variables.resize(lignes.size());
      m.positions.resize(lignes.size());
      std::vector<ProgrammeEntier::Termes> parSorte(sortes.size());
      std::vector<long long> demandeMaximale(sortes.size(), 0);
      Critere nonPayees, surplus, nombre, permanentes, euros;
      for (std::size_t j = 0; j < lignes.size(); ++j) {
        const long long n = std::max(0, lignes[j].nombre);
        if (n == 0) {
          continue;
        }
        const int sansTimbres = programme.ajouterVariable(0.0, static_cast<double>(n));
        ProgrammeEntier::Termes ligne{{sansTimbres, 1.0}};
        nonPayees.termes.emplace_back(sansTimbres, 1.0);
        const std::int64_t prix = Centimes(lignes[j].prix());
        const auto trouve = parPrix.find(prix);
        for (std::size_t position = 0;
             trouve != parPrix.end() && position < trouve->second.liste.size(); ++position) {
          const Franchissement& f = trouve->second.liste[position];
          long long maximum = n;
          for (const auto& [k, c] : f.comptes) {
            maximum = std::min(maximum, sortes[static_cast<std::size_t>(k)].quantite / c);
          }
          if (maximum <= 0 || !garder(j, position)) {
            continue;
          }
          const int y = programme.ajouterVariable(0.0, static_cast<double>(maximum));
          m.variables[j].emplace_back(&f, y);
          m.positions[j].push_back(position);
          ligne.emplace_back(y, 1.0);
          for (const auto& [k, c] : f.comptes) {
            parSorte[static_cast<std::size_t>(k)].emplace_back(y, c);
            demandeMaximale[static_cast<std::size_t>(k)] += c * maximum;
          }
          surplus.termes.emplace_back(y, static_cast<double>(f.total - prix));
          nombre.termes.emplace_back(y, f.timbres);
          permanentes.termes.emplace_back(y, f.permanentes);
          euros.termes.emplace_back(y, f.euros);
        }
        programme.ajouterContrainte(ligne, ProgrammeEntier::Sens::Egal, static_cast<double>(n));
      }
      for (std::size_t k = 0; k < sortes.size(); ++k) {
        // A kind whose stock covers every use the frankings could make of it needs no row.
        if (demandeMaximale[k] > sortes[k].quantite) {
          programme.ajouterContrainte(parSorte[k], ProgrammeEntier::Sens::AuPlus,
                                      static_cast<double>(sortes[k].quantite));
        }
      }
      const double N = static_cast<double>(enveloppesTotal);
      nonPayees.maximum = N;
      surplus.maximum = N * static_cast<double>(plafond);
      nombre.maximum = N * K;
      permanentes.maximum = N * K;
      euros.maximum = N * K;
      m.criteres = {nonPayees, surplus, nombre, permanentes, euros};
      return m;
    };
    Modele modele = construire([](std::size_t, std::size_t) { return true; });

    // Frankings that cannot be part of any plan as good as one already found are left out: the
    // relaxation's bound plus a franking's reduced cost is the least a plan using it can reach.
    const double poidsNonPayees = modele.criteres[1].maximum + 1.0;
    if (static_cast<double>(enveloppesTotal) * poidsNonPayees + modele.criteres[1].maximum <=
        ObjectifMaximum) {
      ProgrammeEntier::Termes objectif;
      for (const auto& [v, c] : modele.criteres[0].termes) {
        objectif.emplace_back(v, c * poidsNonPayees);
      }
      objectif.insert(objectif.end(), modele.criteres[1].termes.begin(),
                      modele.criteres[1].termes.end());
      const ProgrammeEntier::Relaxation relaxation = modele.programme->relacher(objectif);
      if (relaxation.resolue) {
        // A plan to beat, from the frankings the relaxation likes best.
        constexpr std::size_t ParLigne = 40;
        std::vector<std::vector<bool>> choisis(lignes.size());
        for (std::size_t j = 0; j < lignes.size(); ++j) {
          std::vector<std::pair<double, std::size_t>> ordre;
          for (std::size_t i = 0; i < modele.variables[j].size(); ++i) {
            const auto y = static_cast<std::size_t>(modele.variables[j][i].second);
            ordre.emplace_back(relaxation.coutsReduits[y], modele.positions[j][i]);
          }
          std::sort(ordre.begin(), ordre.end());
          const auto it = parPrix.find(Centimes(lignes[j].prix()));
          choisis[j].assign(it == parPrix.end() ? 0 : it->second.liste.size(), false);
          for (std::size_t i = 0; i < ordre.size() && i < ParLigne; ++i) {
            choisis[j][ordre[i].second] = true;
          }
        }
        Modele petit =
            construire([&](std::size_t j, std::size_t position) { return choisis[j][position]; });
        ProgrammeEntier::Termes objectifPetit;
        for (const auto& [v, c] : petit.criteres[0].termes) {
          objectifPetit.emplace_back(v, c * poidsNonPayees);
        }
        objectifPetit.insert(objectifPetit.end(), petit.criteres[1].termes.begin(),
                             petit.criteres[1].termes.end());
        const ProgrammeEntier::Issue aBattre = petit.programme->minimiser(
            objectifPetit,
            std::max(
                std::chrono::duration_cast<std::chrono::milliseconds>(limite - Horloge::now()) / 4,
                std::chrono::milliseconds(1)));
        if (aBattre.etat == ProgrammeEntier::Etat::Optimal ||
            aBattre.etat == ProgrammeEntier::Etat::LimiteAtteinte) {
          const double tolerance = 1e-6 * (1.0 + std::abs(aBattre.valeur));
          std::vector<std::vector<bool>> utiles(lignes.size());
          for (std::size_t j = 0; j < lignes.size(); ++j) {
            utiles[j].assign(choisis[j].size(), false);
            for (std::size_t i = 0; i < modele.variables[j].size(); ++i) {
              const auto y = static_cast<std::size_t>(modele.variables[j][i].second);
              utiles[j][modele.positions[j][i]] =
                  relaxation.auMaximum[y] ||
                  relaxation.valeur + relaxation.coutsReduits[y] <= aBattre.valeur + tolerance;
            }
          }
          modele =
              construire([&](std::size_t j, std::size_t position) { return utiles[j][position]; });
        }
      }
    }
    ProgrammeEntier& programme = *modele.programme;
    const std::vector<std::vector<std::pair<const Franchissement*, int>>>& variables =
        modele.variables;
    const std::vector<Critere>& criteres = modele.criteres;
    const Critere& nonPayees = criteres[0];
    const Critere& surplus = criteres[1];

    Lexicographique premiers = minimiserDansLOrdre(programme, criteres, 0, 2, limite);
    const auto choixDe = [&](const std::vector<double>& valeurs) {
      std::vector<std::vector<std::pair<const Franchissement*, long long>>> choix(lignes.size());
      for (std::size_t j = 0; j < lignes.size(); ++j) {
        for (const auto& [f, y] : variables[j]) {
          if (const auto v = static_cast<long long>(valeurs[static_cast<std::size_t>(y)]); v > 0) {
            choix[j].emplace_back(f, v);
          }
        }
        // The most frequent franking of a line first.
        std::stable_sort(choix[j].begin(), choix[j].end(),
                         [](const auto& a, const auto& b) { return a.second > b.second; });
      }
      return enveloppes(lot, sortes, choix);
    };
    if (premiers.valeurs.empty()) {
      raison = "temps écoulé";
      break;
    }
    const long long U = std::llround(valeurDe(nonPayees.termes, premiers.valeurs));
    const long long W = std::llround(valeurDe(surplus.termes, premiers.valeurs));
    const bool tout = plafond >= plafondComplet && complet;
    std::vector<EnveloppePlan> trouve = choixDe(premiers.valeurs);
    if (!retenu || meilleur(bilanDe(trouve), bilanDe(*retenu))) {
      retenu = std::move(trouve);
    }
    if (!complet) {
      break;
    }
    if (!premiers.prouve) {
      raison = "temps écoulé";
      // A franking above the ceiling overpays more than it on its own.
      if (premiers.premierNonProuve == 1 && U == 0) {
        borneSurplus =
            std::max(borneSurplus, std::min(static_cast<long long>(premiers.borne), plafond + 1));
      } else if (premiers.premierNonProuve == 1 && tout) {
        borneCompleteSurplus = static_cast<long long>(premiers.borne);
      }
      break;
    }
    borneSurplus = std::max(borneSurplus, U == 0 ? std::min(W, plafond + 1) : plafond + 1);
    if ((U == 0 && W <= plafond) || tout) {
      // Proven on the first two criteria: the others within the same frankings.
      prouveSurplus = true;
      Lexicographique suite =
          minimiserDansLOrdre(programme, criteres, 2, criteres.size(), limite, premiers.valeurs);
      retenu = choixDe(suite.valeurs);
      prouve = suite.prouve;
      if (!suite.prouve) {
        raison = "temps écoulé";
      }
      break;
    }
    plafond = std::min(plafondComplet, U == 0 ? W : 2 * plafond + 1);
  }

  // One by one may do better than an unfinished plan, when it keeps to the stamps allowed.
  const bool sequenceAdmise =
      std::all_of(sequence.begin(), sequence.end(),
                  [K](const EnveloppePlan& e) { return e.nombreTimbres() <= K; });
  if (!prouveSurplus && sequenceAdmise && (!retenu || meilleur(plan.unParUn, bilanDe(*retenu)))) {
    retenu = sequence;
  }
  const BilanAffranchissement obtenu = retenu ? bilanDe(*retenu) : BilanAffranchissement{};
  std::optional<long long> ecart;
  if (prouveSurplus) {
    ecart = 0;
  } else if (obtenu.affranchies == enveloppesTotal) {
    ecart = std::max(0LL, obtenu.surplus - borneSurplus);
  } else if (borneCompleteSurplus) {
    ecart = std::max(0LL, obtenu.surplus - *borneCompleteSurplus);
  }
  plan.enveloppes = retenu.value_or(std::vector<EnveloppePlan>{});
  plan.bilan = bilanDe(plan.enveloppes);
  plan.nonAffranchies.assign(lignes.size(), 0);
  for (std::size_t j = 0; j < lignes.size(); ++j) {
    plan.nonAffranchies[j] = std::max(0, lignes[j].nombre);
  }
  for (const EnveloppePlan& e : plan.enveloppes) {
    --plan.nonAffranchies[e.ligneLot];
  }
  plan.optimal = prouve;
  plan.ecart = prouve ? std::optional<long long>(0) : ecart;
  plan.raison = prouve ? std::string() : raison;
  return plan;
}

} // namespace oblitrix
