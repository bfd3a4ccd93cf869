// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/PlanificateurLot.h"
#include "stock/AnnulationDiminution.h"

#include "base/Nombres.h"
#include "solver/Lot.h"
#include "solver/ProgrammeEntier.h"
#include "solver/Recherche.h"
#include "solver/RechercheExhaustive.h"
#include "stock/StockTimbres.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace oblitrix;

// What a plan achieves, in the order the planner must win it: envelopes left unpaid, cents
// overpaid, stamps, permanent-validity stamps, euro stamps (francs go first at a tie).
using Score = std::array<long long, 5>;

Score operator+(const Score& a, const Score& b)
{
  return {a[0] + b[0], a[1] + b[1], a[2] + b[2], a[3] + b[3], a[4] + b[4]};
}

// One stock row for the checks: its value in cents and its class.
struct Rangee
{
  int ligne = 0;
  long long centimes = 0;
  long long quantite = 0;
  bool permanente = false;
  bool francs = false;
};

std::vector<Rangee> rangees(const StockTimbres& stock)
{
  std::vector<Rangee> r;
  for (int l = 1; l <= StockTimbres::NombreLignes; ++l) {
    const double e = ValeurNumerique(stock.cellule(l, StockTimbres::ColonneEuros));
    const double f = ValeurNumerique(stock.cellule(l, StockTimbres::ColonneFrancs));
    const long long q =
        static_cast<long long>(ValeurNumerique(stock.cellule(l, StockTimbres::ColonneQuantite)));
    const long long centimes = Centimes(e + f / FrancsParEuro);
    if (stock.ligneVide(l) || stock.aGarder(l) || q <= 0 || centimes < 1) {
      continue;
    }
    const bool permanente = !stock.cellule(l, StockTimbres::ColonnePermanente).empty();
    r.push_back({l, centimes, q, permanente, f != 0.0 && !permanente});
  }
  return r;
}

Score scoreTimbre(const Rangee& r, long long n)
{
  return {0, n * r.centimes, n, r.permanente ? n : 0, (r.permanente || r.francs) ? 0 : n};
}

// Every way to stick at most K stamps on each envelope in turn, stamps of a row never beyond its
// quantity, an envelope either paid or left bare: the best score, by exhaustion.
class ForceBrute
{
public:
  ForceBrute(std::vector<Rangee> r, std::vector<long long> prix, int K)
      : rangees_(std::move(r)), prix_(std::move(prix)), K_(K)
  {
  }

  Score meilleur()
  {
    std::vector<long long> restes;
    for (const Rangee& r : rangees_) {
      restes.push_back(r.quantite);
    }
    return depuis(0, restes);
  }

private:
  Score depuis(std::size_t e, std::vector<long long>& restes)
  {
    if (e == prix_.size()) {
      return {0, 0, 0, 0, 0};
    }
    std::vector<long long> cle = restes;
    cle.push_back(static_cast<long long>(e));
    if (const auto trouve = memo_.find(cle); trouve != memo_.end()) {
      return trouve->second;
    }
    Score meilleur = Score{1, 0, 0, 0, 0} + depuis(e + 1, restes);
    essayer(e, 0, 0, Score{0, -prix_[e], 0, 0, 0}, restes, meilleur);
    memo_[cle] = meilleur;
    return meilleur;
  }

  void essayer(std::size_t e, std::size_t i, int timbres, Score score,
               std::vector<long long>& restes, Score& meilleur)
  {
    if (i == rangees_.size()) {
      if (timbres > 0 && score[1] >= 0) {
        meilleur = std::min(meilleur, score + depuis(e + 1, restes));
      }
      return;
    }
    for (long long n = 0; n <= restes[i] && timbres + n <= K_; ++n) {
      restes[i] -= n;
      essayer(e, i + 1, timbres + static_cast<int>(n), score + scoreTimbre(rangees_[i], n), restes,
              meilleur);
      restes[i] += n;
    }
  }

  std::vector<Rangee> rangees_;
  std::vector<long long> prix_;
  int K_;
  std::map<std::vector<long long>, Score> memo_;
};

Lot lotDe(const std::vector<std::pair<double, int>>& lignes)
{
  Lot lot;
  int numero = 0;
  for (const auto& [prix, nombre] : lignes) {
    LigneLot l;
    l.envoi = EnvoiJournal{"Lettre", "France", "Verte", 20.0, prix};
    l.nombre = nombre;
    l.numero = ++numero;
    lot.ajouter(l);
  }
  return lot;
}

// The plan's score, after checking that it is a plan at all: each envelope paid with at most K
// stamps, no row beyond its quantity, no row kept.
Score verifierEtNoter(const Lot& lot, const PlanLot& plan, const StockTimbres& stock, int K)
{
  std::map<int, Rangee> parLigne;
  for (const Rangee& r : rangees(stock)) {
    parLigne[r.ligne] = r;
  }
  std::map<int, long long> utilises;
  Score score{0, 0, 0, 0, 0};
  std::vector<long long> payees(lot.lignes().size(), 0);
  for (const EnveloppePlan& e : plan.enveloppes) {
    long long total = 0;
    int timbres = 0;
    for (const TimbresPris& t : e.timbres) {
      EXPECT_TRUE(parLigne.count(t.ligneStock))
          << "ligne " << t.ligneStock << " sans timbres utilisables";
      const Rangee& r = parLigne[t.ligneStock];
      total += r.centimes * t.nombre;
      timbres += t.nombre;
      utilises[t.ligneStock] += t.nombre;
      score = score + scoreTimbre(r, t.nombre);
    }
    const long long prix = Centimes(lot.lignes()[e.ligneLot].prix());
    EXPECT_GE(total, prix);
    EXPECT_LE(timbres, K);
    EXPECT_EQ(total, e.centimes);
    score[1] -= prix;
    ++payees[e.ligneLot];
  }
  for (const auto& [ligne, n] : utilises) {
    EXPECT_LE(n, parLigne[ligne].quantite) << "ligne " << ligne;
  }
  for (std::size_t j = 0; j < lot.lignes().size(); ++j) {
    EXPECT_EQ(payees[j] + plan.nonAffranchies[j], lot.lignes()[j].nombre);
    score[0] += plan.nonAffranchies[j];
  }
  EXPECT_EQ(score[1], plan.bilan.surplus);
  EXPECT_EQ(score[2], plan.bilan.timbres);
  return score;
}

std::vector<long long> prixDesEnveloppes(const Lot& lot)
{
  std::vector<long long> prix;
  for (const LigneLot& l : lot.lignes()) {
    for (int n = 0; n < l.nombre; ++n) {
      prix.push_back(Centimes(l.prix()));
    }
  }
  return prix;
}

void ligneStock(StockTimbres& stock, int r, const std::string& euros, const std::string& francs,
                int quantite, const std::string& libelle = {})
{
  stock.definirLigne(r, {euros, francs, std::to_string(quantite), libelle});
}

struct CasForce
{
  const char* nom;
  std::vector<std::array<std::string, 4>> stock; // euros, francs, quantity, label
  std::vector<std::pair<double, int>> lot;
  int K;
};

// Hand-made batches where a one-by-one answer goes wrong, stocks that cannot pay everything,
// ties between classes of stamps.
const std::vector<CasForce> Cas{
    {"BonsTimbresPartages",
     {{"1,00", "", "2", ""}, {"0,60", "", "2", ""}, {"1,52", "", "1", ""}, {"0,50", "", "3", ""}},
     {{1.52, 2}, {1.10, 1}},
     3},
    {"StockInsuffisant",
     {{"1,52", "", "1", ""}, {"0,20", "", "3", ""}, {"0,01", "", "0", ""}},
     {{1.52, 3}},
     4},
    {"PermanentGardePourLaFin",
     {{"1,52", "", "2", ""}, {"1,52", "", "3", "Lettre verte 20g"}, {"0,76", "", "2", ""}},
     {{1.52, 2}},
     3},
    {"FrancsAvantEuros",
     {{"", "10,00", "2", ""}, {"1,52", "", "2", ""}, {"0,10", "", "3", ""}},
     {{1.52, 1}, {1.62, 1}},
     3},
    {"ParLeNombreDeTimbres",
     {{"0,50", "", "3", ""}, {"1,00", "", "1", ""}, {"0,70", "", "2", ""}, {"0,30", "", "1", ""}},
     {{1.00, 2}, {1.50, 1}},
     4},
    {"RienNePaie",
     {{"0,10", "", "3", ""}, {"0,20", "", "1", ""}, {"", "", "", ""}},
     {{5.00, 2}},
     4},
};

class ForceBruteTest : public ::testing::TestWithParam<CasForce>
{
};

TEST_P(ForceBruteTest, LePlanEstLeMeilleurPossible)
{
  const CasForce& cas = GetParam();
  StockTimbres stock;
  int r = 1;
  for (const auto& l : cas.stock) {
    stock.definirLigne(r++, {l[0], l[1], l[2], l[3]});
  }
  const Lot lot = lotDe(cas.lot);
  OptionsPlan options;
  options.maxTimbres = cas.K;
  const PlanLot plan = PlanificateurLot(options).planifier(lot, stock);
  EXPECT_TRUE(plan.optimal) << plan.raison;
  EXPECT_EQ(verifierEtNoter(lot, plan, stock, cas.K),
            ForceBrute(rangees(stock), prixDesEnveloppes(lot), cas.K).meilleur());
}

INSTANTIATE_TEST_SUITE_P(PlanificateurLot, ForceBruteTest, ::testing::ValuesIn(Cas),
                         [](const auto& info) { return std::string(info.param.nom); });

// Random small batches: 1 to 4 envelopes, 3 to 6 rows, 0 to 3 stamps a row, some rows kept,
// some permanent, some in francs; many cannot pay every envelope.
TEST(PlanificateurLot, ForceBruteSurDesLotsTires)
{
  std::mt19937 hasard(20261215);
  const std::array<double, 6> prix{0.40, 1.16, 1.52, 1.96, 2.10, 3.15};
  int incomplets = 0;
  int prouvesSerres = 0;
  for (int essai = 0; essai < 150; ++essai) {
    StockTimbres stock;
    const int rangs = 3 + static_cast<int>(hasard() % 4);
    for (int r = 1; r <= rangs; ++r) {
      const int q = static_cast<int>(hasard() % 4);
      const int centimes = 1 + static_cast<int>(hasard() % 220);
      const int classe = static_cast<int>(hasard() % 8);
      if (classe == 0) {
        ligneStock(stock, r, "", FormatDeuxDecimales(centimes / 50.0), q);
      } else if (classe == 1) {
        ligneStock(stock, r, FormatDeuxDecimales(centimes / 100.0), "", q, "Lettre verte 20g");
      } else {
        ligneStock(stock, r, FormatDeuxDecimales(centimes / 100.0), "", q);
      }
      stock.marquerAGarder(r, hasard() % 10 == 0);
    }
    std::vector<std::pair<double, int>> lignes;
    int enveloppes = 1 + static_cast<int>(hasard() % 4);
    while (enveloppes > 0) {
      const int n = 1 + static_cast<int>(hasard() % static_cast<unsigned>(enveloppes));
      lignes.emplace_back(prix[hasard() % prix.size()], n);
      enveloppes -= n;
    }
    const Lot lot = lotDe(lignes);
    const int K = 2 + static_cast<int>(hasard() % 3);
    OptionsPlan options;
    options.maxTimbres = K;
    const PlanLot plan = PlanificateurLot(options).planifier(lot, stock);
    ASSERT_TRUE(plan.optimal) << "essai " << essai << " : " << plan.raison;
    const Score attendu = ForceBrute(rangees(stock), prixDesEnveloppes(lot), K).meilleur();
    ASSERT_EQ(verifierEtNoter(lot, plan, stock, K), attendu) << "essai " << essai;
    incomplets += attendu[0] > 0 ? 1 : 0;

    // With room for a few frankings only, the ceiling rises from nothing: a plan said proven is
    // the best, and a gap said is never smaller than the real one.
    options.franchissementsMaximum = 6;
    const PlanLot serre = PlanificateurLot(options).planifier(lot, stock);
    const Score obtenu = verifierEtNoter(lot, serre, stock, K);
    if (serre.optimal) {
      ++prouvesSerres;
      EXPECT_EQ(obtenu, attendu) << "essai " << essai;
    } else if (serre.ecart && obtenu[0] == attendu[0]) {
      EXPECT_LE(obtenu[1] - attendu[1], *serre.ecart) << "essai " << essai;
    }
  }
  EXPECT_GT(incomplets, 20); // the table holds stocks that cannot pay everything
  EXPECT_GT(prouvesSerres, 20);
}

// The same batch as one integer program with a variable per envelope and per row, solved by
// GLPK criterion after criterion: a model that grows with every envelope, fine for checking.
Score parEnveloppe(const std::vector<Rangee>& r, const std::vector<long long>& prix, int K)
{
  ProgrammeEntier p;
  const std::size_t E = prix.size();
  std::vector<std::vector<int>> x(E);
  std::vector<int> paye(E);
  std::array<ProgrammeEntier::Termes, 5> criteres;
  std::vector<ProgrammeEntier::Termes> parRangee(r.size());
  for (std::size_t e = 0; e < E; ++e) {
    paye[e] = p.ajouterVariable(0, 1);
    criteres[0].emplace_back(paye[e], -1.0);
    criteres[1].emplace_back(paye[e], -static_cast<double>(prix[e]));
    ProgrammeEntier::Termes valeur{{paye[e], -static_cast<double>(prix[e])}};
    ProgrammeEntier::Termes nombre{{paye[e], -static_cast<double>(K)}};
    for (std::size_t i = 0; i < r.size(); ++i) {
      const int v =
          p.ajouterVariable(0, static_cast<double>(std::min<long long>(r[i].quantite, K)));
      x[e].push_back(v);
      valeur.emplace_back(v, static_cast<double>(r[i].centimes));
      nombre.emplace_back(v, 1.0);
      parRangee[i].emplace_back(v, 1.0);
      const Score s = scoreTimbre(r[i], 1);
      for (std::size_t c = 1; c < 5; ++c) {
        criteres[c].emplace_back(v, static_cast<double>(s[c]));
      }
    }
    p.ajouterContrainte(valeur, ProgrammeEntier::Sens::AuMoins, 0.0);
    p.ajouterContrainte(nombre, ProgrammeEntier::Sens::AuPlus, 0.0);
    // A bare envelope takes no stamp.
    ProgrammeEntier::Termes vide{{paye[e], -static_cast<double>(K)}};
    for (int v : x[e]) {
      vide.emplace_back(v, 1.0);
    }
    p.ajouterContrainte(vide, ProgrammeEntier::Sens::AuPlus, 0.0);
  }
  for (std::size_t i = 0; i < r.size(); ++i) {
    p.ajouterContrainte(parRangee[i], ProgrammeEntier::Sens::AuPlus,
                        static_cast<double>(r[i].quantite));
  }
  // Of two envelopes at the same price, the first is paid when the second is: the same plans,
  // fewer orders to look through.
  for (std::size_t e = 1; e < E; ++e) {
    if (prix[e] == prix[e - 1]) {
      p.ajouterContrainte({{paye[e - 1], 1.0}, {paye[e], -1.0}}, ProgrammeEntier::Sens::AuMoins,
                          0.0);
    }
  }
  Score score{};
  for (std::size_t c = 0; c < 5; ++c) {
    const ProgrammeEntier::Issue issue = p.minimiser(criteres[c], std::chrono::seconds(60));
    EXPECT_EQ(issue.etat, ProgrammeEntier::Etat::Optimal);
    score[c] = std::llround(issue.valeur) + (c == 0 ? static_cast<long long>(E) : 0);
    p.ajouterContrainte(criteres[c], ProgrammeEntier::Sens::AuPlus, issue.valeur);
  }
  return score;
}

TEST(PlanificateurLot, MemeResultatQueLeProgrammeParEnveloppe)
{
  std::mt19937 hasard(31);
  for (int essai = 0; essai < 8; ++essai) {
    StockTimbres stock;
    const int rangs = 7 + static_cast<int>(hasard() % 6);
    for (int r = 1; r <= rangs; ++r) {
      const int q = static_cast<int>(hasard() % 5);
      const double euros = (5 + static_cast<int>(hasard() % 300)) / 100.0;
      ligneStock(stock, r, FormatDeuxDecimales(euros), "", q,
                 hasard() % 6 == 0 ? "Lettre verte 20g" : "");
    }
    std::vector<std::pair<double, int>> lignes{{1.52, 2 + static_cast<int>(hasard() % 3)},
                                               {2.10, 1 + static_cast<int>(hasard() % 2)},
                                               {0.98, 1}};
    const Lot lot = lotDe(lignes);
    OptionsPlan options;
    options.maxTimbres = 3;
    options.tempsLimite = std::chrono::seconds(60);
    const PlanLot plan = PlanificateurLot(options).planifier(lot, stock);
    ASSERT_TRUE(plan.optimal) << plan.raison;
    EXPECT_EQ(verifierEtNoter(lot, plan, stock, 3),
              parEnveloppe(rangees(stock), prixDesEnveloppes(lot), 3))
        << "essai " << essai;
  }
}

StockTimbres stockDe(const std::vector<std::array<std::string, 4>>& lignes)
{
  StockTimbres stock;
  int r = 1;
  for (const auto& l : lignes) {
    stock.definirLigne(r++, {l[0], l[1], l[2], l[3]});
  }
  return stock;
}

TEST(PlanificateurLot, EnveloppesGroupeesParAffranchissementIdentique)
{
  const StockTimbres stock =
      stockDe({{"1,00", "", "2", ""}, {"1,52", "", "18", ""}, {"0,60", "", "5", ""}});
  const Lot lot = lotDe({{1.52, 20}});
  const PlanLot plan = PlanificateurLot().planifier(lot, stock);
  const PresentationPlan presentation(lot, plan, stock);
  EXPECT_TRUE(plan.optimal);
  EXPECT_EQ(presentation.Affranchissements(0),
            "18 enveloppes : 1 × 1,52 € ; 2 enveloppes : 1 × 1,00 € + 1 × 0,60 €");
  EXPECT_EQ(plan.bilan.surplus, 16);
  EXPECT_EQ(presentation.NonAffranchies(), "");
  EXPECT_EQ(presentation.TexteTimbresUtilises(), "2 × 1,00 €, 18 × 1,52 €, 2 × 0,60 €");
  EXPECT_EQ(presentation.PrixTotal(), 3040);
}

TEST(PlanificateurLot, CeQuiManqueQuandLeStockNePaiePasTout)
{
  const StockTimbres stock = stockDe({{"1,52", "", "18", ""}, {"0,50", "", "2", ""}});
  const Lot lot = lotDe({{1.52, 20}});
  const PlanLot plan = PlanificateurLot().planifier(lot, stock);
  const PresentationPlan presentation(lot, plan, stock);
  EXPECT_TRUE(plan.optimal);
  EXPECT_EQ(plan.bilan.affranchies, 18);
  EXPECT_EQ(presentation.NonAffranchies(), "2 enveloppes sans timbres : il manque 3,04 €");
}

// One by one takes the best stamp for the first envelopes and leaves the last with large
// overpayments; the plan shares them out.
TEST(PlanificateurLot, EconomieCalculeeContreUnParUn)
{
  const StockTimbres stock = stockDe(
      {{"1,52", "", "1", ""}, {"1,00", "", "1", ""}, {"0,60", "", "1", ""}, {"3,00", "", "1", ""}});
  const Lot lot = lotDe({{1.52, 1}, {1.60, 1}, {2.80, 1}});
  const PlanLot plan = PlanificateurLot().planifier(lot, stock);
  const PresentationPlan presentation(lot, plan, stock);
  ASSERT_TRUE(plan.optimal);
  EXPECT_EQ(plan.bilan.affranchies, 3);
  EXPECT_EQ(plan.bilan.surplus, 20); // 1,52 ; 1,00 + 0,60 ; 3,00
  const BilanAffranchissement seul = PlanificateurLot::UnParUn(lot, stock);
  EXPECT_EQ(seul.affranchies, plan.unParUn.affranchies);
  EXPECT_EQ(presentation.Economie(), plan.unParUn.surplus - 20);
}

// One decrement for the whole plan: every row loses what the plan takes from it, and the
// journal's item tells the batch (the envelopes paid, line by line, their weight and price).
TEST(PlanificateurLot, DiminutionDuPlanEtSonEnvoiAuJournal)
{
  StockTimbres stock =
      stockDe({{"1,52", "", "18", ""}, {"1,00", "", "4", ""}, {"0,60", "", "3", ""}});
  Lot lot;
  lot.ajouterEnvoi(EnvoiJournal{"Lettre", "France", "Verte", 20.0, 1.52}, 15);
  lot.ajouterEnvoi(EnvoiJournal{"Lettre", "Allemagne", "Rapide", 20.0, 2.10}, 2);
  // The same item again joins its line; a count stays within bounds.
  lot.ajouterEnvoi(EnvoiJournal{"Lettre", "France", "Verte", 20.0, 1.52}, 5);
  ASSERT_EQ(lot.lignes().size(), 2u);
  EXPECT_EQ(lot.lignes()[0].nombre, 20);
  EXPECT_EQ(lot.lignes()[1].numero, 2);
  EXPECT_EQ(lot.lignes()[1].description(), "Lettre Allemagne Rapide 20 g à 2,10 €");

  const PlanLot plan = PlanificateurLot().planifier(lot, stock);
  const PresentationPlan presentation(lot, plan, stock);
  const StockTimbres avant = stock;
  RetirerTimbres(stock, presentation.TimbresUtilises());
  long long pris = 0;
  for (int r = 1; r <= 3; ++r) {
    const long long q = std::stoll(avant.cellule(r, StockTimbres::ColonneQuantite)) -
                        std::stoll(stock.cellule(r, StockTimbres::ColonneQuantite));
    EXPECT_GE(q, 0) << r;
    pris += q;
  }
  EXPECT_EQ(pris, plan.bilan.timbres);
  EXPECT_FALSE(MemesTimbres(avant, stock));
  StockTimbres marque = avant;
  EXPECT_TRUE(MemesTimbres(avant, marque));
  marque.marquerAGarder(3, true);
  EXPECT_FALSE(MemesTimbres(avant, marque));

  // 33,16 € of stamps for 34,60 € of envelopes: 21 paid at most, from both lines.
  ASSERT_EQ(plan.bilan.affranchies, 21);
  std::array<long long, 2> payees{};
  long long prix = 0;
  for (const EnveloppePlan& e : plan.enveloppes) {
    ++payees.at(e.ligneLot);
    prix += e.prixCentimes;
  }
  ASSERT_GT(payees[1], 0);
  const EnvoiJournal envoi = presentation.EnvoiDuLot();
  EXPECT_EQ(envoi.format, "Lot");
  EXPECT_EQ(envoi.service, "21 enveloppes");
  EXPECT_EQ(envoi.destination, std::to_string(payees[0]) + " × Lettre France Verte 20 g + " +
                                   std::to_string(payees[1]) + " × Lettre Allemagne Rapide 20 g");
  EXPECT_EQ(envoi.poids, 420.0);
  EXPECT_EQ(Centimes(envoi.prix), prix);
  EnregistrementJournal e;
  e.nature = NatureJournal::Lot;
  e.envoi = envoi;
  EXPECT_EQ(TexteEnvoi(e),
            "Lot de 21 enveloppes : " + envoi.destination + " à " + TexteCentimes(prix) + " €");
}

TEST(PlanificateurLot, LignesAGarderJamaisUtilisees)
{
  StockTimbres stock = stockDe({{"1,52", "", "5", ""}, {"1,60", "", "5", ""}});
  stock.marquerAGarder(1, true);
  const Lot lot = lotDe({{1.52, 3}});
  const PlanLot plan = PlanificateurLot().planifier(lot, stock);
  for (const EnveloppePlan& e : plan.enveloppes) {
    for (const TimbresPris& t : e.timbres) {
      EXPECT_EQ(t.ligneStock, 2);
    }
  }
  EXPECT_EQ(plan.bilan.surplus, 24);

  // Nor the single searches.
  Recherche recherche(0u);
  ListeSoluces liste;
  recherche.methode2(1.52, stock, liste);
  for (int r = 1; r < liste.nombreLignes(); ++r) {
    for (const LigneSoluce& l : liste.composition(r)) {
      EXPECT_EQ(l.ligneStock, 2);
    }
  }
  RechercheExhaustive exhaustive;
  exhaustive.rechercher(1.52, stock, 6, liste);
  for (int r = 1; r < liste.nombreLignes(); ++r) {
    for (const LigneSoluce& l : liste.composition(r)) {
      EXPECT_EQ(l.ligneStock, 2);
    }
  }
  EXPECT_TRUE(liste.contientSolution());
}

// A stock of small stamps gives more frankings than the listing may hold: the plan says it is
// not proven, and how far it may be from the best, instead of passing for optimal.
TEST(PlanificateurLot, LimiteAtteinteDitSonEcart)
{
  StockTimbres stock;
  for (int r = 1; r <= 40; ++r) {
    ligneStock(stock, r, FormatDeuxDecimales((7 + 3 * r) / 100.0), "", 50);
  }
  const Lot lot = lotDe({{4.37, 30}, {2.13, 20}});
  OptionsPlan options;
  options.maxTimbres = 8;
  options.franchissementsMaximum = 500;
  const PlanLot plan = PlanificateurLot(options).planifier(lot, stock);
  EXPECT_FALSE(plan.optimal);
  EXPECT_FALSE(plan.raison.empty());
  const PresentationPlan presentation(lot, plan, stock);
  EXPECT_NE(presentation.TexteOptimalite().find("n'est pas prouvé minimal (trop de combinaisons"),
            std::string::npos)
      << presentation.TexteOptimalite();
  verifierEtNoter(lot, plan, stock, 8);
  EXPECT_EQ(plan.bilan.affranchies, 50);
}

} // namespace
