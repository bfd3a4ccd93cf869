// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/FichierTexte.h"
#include "base/Nombres.h"
#include "cli/Commande.h"
#include "cli/FichierLot.h"
#include "cli/RefusArguments.h"
#include "cli/SortieTarif.h"
#include "solver/Lot.h"
#include "solver/PlanificateurLot.h"
#include "stock/StockTimbres.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

namespace oblitrix::cli {

namespace {

nlohmann::json montant(long long centimes)
{
  return NombreMontant(static_cast<double>(centimes) / 100.0);
}

// `lot`: one plan for a whole batch of envelopes, drawn from the stock at once.
class CommandeLot final : public Commande
{
public:
  CLI::App* Declarer(CLI::App& programme) override
  {
    CLI::App* commande = programme.add_subcommand(
        "lot", "Affranchit un lot d'envois en une fois, au mieux des timbres du stock");
    commande
        ->add_option("fichier", fichier_,
                     "Une ligne par envoi : nombre;format;destination;envoi;poids[;recommande]")
        ->type_name("FICHIER")
        ->required();
    AjouterOptionStock(*commande, stock_);
    commande
        ->add_option("--max-timbres", maxTimbres_,
                     "Nombre maximal de timbres par enveloppe (1 à 20, 6 par défaut)")
        ->type_name("N")
        ->check(EntierEntre("--max-timbres", RechercheExhaustive::MaxTimbresMinimum,
                            RechercheExhaustive::MaxTimbresMaximum));
    commande
        ->add_option("--temps-limite", tempsLimite_,
                     "Secondes au plus pour prouver le plan (1 à 600, 5 par défaut)")
        ->type_name("SECONDES")
        ->check(EntierEntre("--temps-limite", PlanificateurLot::TempsLimiteMinimum,
                            PlanificateurLot::TempsLimiteMaximum));
    commande->add_flag("--diminuer", diminuer_,
                       "Retire du stock les timbres du plan, en une fois, après confirmation");
    commande->add_flag("--oui", oui_, "Répond oui à la question (pour les scripts)");
    commande->add_flag("--json", json_, "Résultat en JSON");
    return commande;
  }

  int Executer(Contexte& contexte) override
  {
    if (oui_ && !diminuer_) {
      contexte.erreurs << "L'option --oui ne vaut qu'avec --diminuer.\n";
      return SortieRefus;
    }
    // A decrement reads, changes and writes the stock under the folder's lock.
    std::unique_ptr<DossierOuvert> dossier;
    if (const int statut = OuvrirAvecStock(
            contexte, diminuer_ ? Acces::EcritureStock : Acces::Lecture, dossier, stock_);
        statut != SortieSucces) {
      return statut;
    }
    const Resultat<std::string> octets = LireOctets(fichier_);
    if (!octets) {
      contexte.erreurs << octets.erreur().message << '\n';
      return SortieDonnees;
    }
    const Resultat<Lot> lu = LireFichierLot(*octets, dossier->tarifs(), dossier->destinations());
    if (!lu) {
      contexte.erreurs << fichier_ << " : " << lu.erreur().message << '\n';
      return SortieRefus;
    }
    const Lot& lot = *lu;
    OptionsPlan options;
    options.maxTimbres = maxTimbres_;
    options.tempsLimite = std::chrono::seconds(tempsLimite_);
    const PlanLot plan = PlanificateurLot(options).planifier(lot, dossier->stock());
    // The plan reads the stock as it stood before any decrement.
    const StockTimbres avant = dossier->stock();
    const PresentationPlan presentation(lot, plan, avant);

    bool diminue = false;
    if (diminuer_) {
      if (plan.enveloppes.empty()) {
        contexte.erreurs << "Aucune enveloppe affranchie : le stock est inchangé.\n";
      } else if (oui_ || ConfirmerSurTerminal(contexte, presentation.QuestionDiminuer())) {
        RetirerTimbres(dossier->stock(), presentation.TimbresUtilises());
        if (const int statut = EnregistrerStock(
                contexte, *dossier,
                OperationStock{NatureJournal::Lot, presentation.EnvoiDuLot(), &avant, 0});
            statut != SortieSucces) {
          return statut;
        }
        diminue = true;
      } else {
        return SortieRefus;
      }
    }
    AvertirTarifsAnciens(contexte, *dossier);
    if (json_) {
      afficherJson(lot, plan, presentation, contexte, *dossier, diminue);
    } else {
      afficherTexte(lot, presentation, contexte.sortie, diminue ? &dossier->stock() : nullptr);
    }
    return SortieSucces;
  }

private:
  static void afficherTexte(const Lot& lot, const PresentationPlan& presentation,
                            std::ostream& sortie, const StockTimbres* apres)
  {
    sortie << "Lot : " << TexteEnveloppes(lot.nombreEnveloppes()) << '\n';
    for (std::size_t j = 0; j < lot.lignes().size(); ++j) {
      const LigneLot& ligne = lot.lignes()[j];
      sortie << "Ligne " << ligne.numero << " : " << ligne.nombre << " × " << ligne.description()
             << '\n';
      const std::string affranchissements = presentation.Affranchissements(j);
      sortie << "  "
             << (affranchissements.empty() ? "aucune enveloppe affranchie" : affranchissements)
             << '\n';
    }
    for (const std::string& ligne : presentation.Bilan()) {
      sortie << ligne << '\n';
    }
    if (apres != nullptr) {
      sortie << "Valeur du stock : " << apres->TotalEuros() << " € / " << apres->TotalFrancs()
             << " F\n";
    }
  }

  static void afficherJson(const Lot& lot, const PlanLot& plan,
                           const PresentationPlan& presentation, const Contexte& contexte,
                           const DossierOuvert& dossier, bool diminue)
  {
    const auto envoi = [&lot](std::size_t j) { return lot.lignes()[j].numero; };
    nlohmann::json enveloppes = nlohmann::json::array();
    for (const EnveloppePlan& e : plan.enveloppes) {
      nlohmann::json timbres = nlohmann::json::array();
      for (const TimbresPris& t : e.timbres) {
        timbres.push_back({{"ligne", t.ligneStock}, {"nombre", t.nombre}});
      }
      enveloppes.push_back({{"envoi", envoi(e.ligneLot)},
                            {"prix", TexteCentimes(e.prixCentimes)},
                            {"prix_num", montant(e.prixCentimes)},
                            {"valeur", TexteCentimes(e.centimes)},
                            {"valeur_num", montant(e.centimes)},
                            {"surplus", TexteCentimes(e.surplus())},
                            {"surplus_num", montant(e.surplus())},
                            {"timbres", std::move(timbres)}});
    }
    nlohmann::json nonAffranchies = nlohmann::json::array();
    nlohmann::json lignes = nlohmann::json::array();
    for (std::size_t j = 0; j < lot.lignes().size(); ++j) {
      const LigneLot& l = lot.lignes()[j];
      const long long prix = Centimes(l.prix());
      for (long long n = 0; n < plan.nonAffranchies[j]; ++n) {
        nonAffranchies.push_back(
            {{"envoi", l.numero}, {"prix", TexteCentimes(prix)}, {"prix_num", montant(prix)}});
      }
      lignes.push_back({{"envoi", l.numero},
                        {"nombre", l.nombre},
                        {"description", l.description()},
                        {"prix", TexteCentimes(prix)},
                        {"prix_num", montant(prix)},
                        {"affranchissements", presentation.Affranchissements(j)}});
    }
    nlohmann::json utilises = nlohmann::json::array();
    for (const TimbresPris& t : presentation.TimbresUtilises()) {
      utilises.push_back({{"ligne", t.ligneStock},
                          {"nombre", t.nombre},
                          {"timbre", presentation.Timbre(t.ligneStock)}});
    }
    nlohmann::json objet = {
        {"lignes", std::move(lignes)},
        {"enveloppes", std::move(enveloppes)},
        {"non_affranchies", std::move(nonAffranchies)},
        {"manque", presentation.NonAffranchies()},
        {"prix_total", TexteCentimes(presentation.PrixTotal())},
        {"prix_total_num", montant(presentation.PrixTotal())},
        {"surplus_total", TexteCentimes(plan.bilan.surplus)},
        {"surplus_total_num", montant(plan.bilan.surplus)},
        {"timbres_total", plan.bilan.timbres},
        {"timbres_utilises", std::move(utilises)},
        {"optimal", plan.optimal},
        {"ecart", plan.ecart ? TexteCentimes(*plan.ecart) : std::string()},
        {"ecart_num", plan.ecart ? montant(*plan.ecart) : nlohmann::json()},
        {"optimalite", presentation.TexteOptimalite()},
        {"un_par_un",
         {{"affranchies", plan.unParUn.affranchies},
          {"surplus", TexteCentimes(plan.unParUn.surplus)},
          {"surplus_num", montant(plan.unParUn.surplus)},
          {"timbres", plan.unParUn.timbres}}},
        {"economie", TexteCentimes(presentation.Economie())},
        {"economie_num", montant(presentation.Economie())},
    };
    MarquerTarifsAnciens(contexte, dossier, objet);
    if (diminue) {
      const StockTimbres& stock = dossier.stock();
      objet["total_euros"] = stock.TotalEuros();
      objet["total_euros_num"] = NombreDuTexte(stock.TotalEuros());
      objet["total_francs"] = stock.TotalFrancs();
      objet["total_francs_num"] = NombreDuTexte(stock.TotalFrancs());
    }
    contexte.sortie << objet.dump() << '\n';
  }

  std::string fichier_;
  std::string stock_;
  int maxTimbres_ = RechercheExhaustive::MaxTimbresParDefaut;
  int tempsLimite_ = PlanificateurLot::TempsLimiteParDefaut;
  bool diminuer_ = false;
  bool oui_ = false;
  bool json_ = false;
};

} // namespace

std::unique_ptr<Commande> CreerCommandeLot()
{
  return std::make_unique<CommandeLot>();
}

} // namespace oblitrix::cli
