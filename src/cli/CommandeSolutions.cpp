// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Nombres.h"
#include "cli/Commande.h"
#include "cli/OptionsEnvoi.h"
#include "cli/RefusArguments.h"
#include "cli/SortieTarif.h"
#include "solver/DescriptionEnvoi.h"
#include "solver/RechercheExhaustive.h"
#include "solver/Solveur.h"
#include "stock/FichierStock.h"
#include "stock/StockTimbres.h"
#include "tariffs/Affranchissement.h"

#include <CLI/CLI.hpp>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>

namespace oblitrix::cli {

namespace {

// Sounds and the pointer mean nothing here; the focus tells that the launch was refused.
class PlateformeSolutions final : public Plateforme
{
public:
  explicit PlateformeSolutions(std::ostream& erreurs) : erreurs_(erreurs) {}
  void SonBouton() override {}
  void DonnerFocus(std::string_view controle) override { focus = controle; }
  void PointeurOccupe(bool) override {}
  void Message(std::string_view texte, std::string_view) override { erreurs_ << texte << '\n'; }

  std::string focus;

private:
  std::ostream& erreurs_;
};

// `solutions`: what pressing "Lancer le calcul des solutions" shows.
class CommandeSolutions final : public Commande
{
public:
  CLI::App* Declarer(CLI::App& programme) override
  {
    CLI::App* commande = programme.add_subcommand(
        "solutions", "Cherche les timbres du stock qui paient l'affranchissement d'un envoi");
    options_.Declarer(*commande);
    AjouterOptionStock(*commande, stock_);
    commande
        ->add_option("--graine", graine_,
                     "Graine du tirage des pivots (ordre des timbres de même valeur)")
        ->type_name("N")
        ->check(EntierEntre("--graine", 0, UINT32_MAX));
    commande->add_flag("--diminuer", diminuer_,
                       "Retire la première solution du stock et enregistre le fichier du stock");
    commande->add_flag("--exhaustive", exhaustive_, "Recherche exhaustive des combinaisons");
    optionMaxTimbres_ =
        commande
            ->add_option("--max-timbres", maxTimbres_,
                         "Nombre maximal de timbres par enveloppe (1 à 20)")
            ->type_name("N")
            ->check(EntierEntre("--max-timbres", RechercheExhaustive::MaxTimbresMinimum,
                                RechercheExhaustive::MaxTimbresMaximum));
    commande->add_flag("--json", json_, "Résultat en JSON");
    return commande;
  }

  int Executer(Contexte& contexte) override
  {
    if (optionMaxTimbres_ && *optionMaxTimbres_ && !exhaustive_) {
      contexte.erreurs << "L'option --max-timbres ne vaut qu'avec --exhaustive.\n";
      return SortieRefus;
    }
    // A decrement reads, changes and writes the stock under the folder's lock, so that two
    // commands never write over each other's change.
    std::unique_ptr<DossierOuvert> dossier;
    if (const int statut = OuvrirAvecStock(
            contexte, diminuer_ ? Acces::EcritureStock : Acces::Lecture, dossier, stock_);
        statut != SortieSucces) {
      return statut;
    }
    StockTimbres* stock = &dossier->stock();
    const Tarifs& tarifs = dossier->tarifs();
    const Destinations& destinations = dossier->destinations();

    PlateformeSolutions plateforme(contexte.erreurs);
    Affranchissement a(tarifs, destinations, plateforme);
    Solveur solveur(a, *stock, plateforme);
    if (graine_) {
      solveur.recherche().definirGraine(*graine_);
    }
    solveur.FixerRechercheExhaustive(exhaustive_, maxTimbres_);
    a.CalculerLeTarif(); // the initial item, as the window opens with it
    if (const std::optional<std::string> refus = options_.Appliquer(a, destinations)) {
      contexte.erreurs << *refus << '\n';
      return SortieRefus;
    }

    a.ClicLancer();
    if (plateforme.focus == "ComboDomTom") {
      contexte.erreurs << "Choisissez un territoire d'outre-mer (--pays) avant de lancer le "
                          "calcul des solutions.\n";
      return SortieRefus;
    }
    if (!plateforme.focus.empty()) {
      contexte.erreurs << "Choisissez un pays (--pays) avant de lancer le calcul des solutions.\n";
      return SortieRefus;
    }
    if (solveur.RepliGlouton()) {
      contexte.erreurs << solveur.AvisRepliGlouton() << '\n';
    }

    // What is shown is the search as it was asked: the decrement computes the solutions again
    // from the stock it leaves.
    const Affiche affiche{solveur.liste(), solveur.detail(), a.zone(), solveur.AvisRepliGlouton()};
    std::string etat;
    if (diminuer_) {
      if (!solveur.liste().contientSolution()) {
        contexte.erreurs << "Aucune solution : le stock est inchangé.\n";
      } else {
        // The command line answers Yes to the question.
        const StockTimbres avant = *stock;
        if (!solveur.CommandeResultatClick([](std::string_view, std::string_view) { return true; })
                 .ok()) {
          return SortieRefus; // the refusal, naming what is missing, went to standard error
        }
        if (const int statut = EnregistrerStock(
                contexte, *dossier,
                OperationStock{NatureJournal::Diminution, DescriptionEnvoi(a), &avant, 0});
            statut != SortieSucces) {
          return statut;
        }
        etat = solveur.MessageEtat();
      }
    }
    AvertirTarifsAnciens(contexte, *dossier);
    afficher(a, affiche, etat, *stock, contexte, *dossier, contexte.sortie);
    return SortieSucces;
  }

private:
  struct Affiche
  {
    ListeSoluces liste;
    DetailSoluce detail;
    ZoneSolution zone;
    std::string repli; // why the greedy passes answered for the exact search; empty if they did not
  };

  void afficher(const Affranchissement& a, const Affiche& affiche, const std::string& etat,
                const StockTimbres& stock, const Contexte& contexte, const DossierOuvert& dossier,
                std::ostream& sortie) const
  {
    const ZoneSolution& zone = affiche.zone;
    const bool recherche = zone.GrilleResultatVisible;
    const ListeSoluces& liste = affiche.liste;
    const DetailSoluce& detail = affiche.detail;
    const std::string perte = zone.Libelsoluce[3].visible ? zone.Libelsoluce[3].texte : "";

    if (json_) {
      nlohmann::json objet = ObjetTarif(a);
      nlohmann::json solutions = nlohmann::json::array();
      for (int r = 1; r < liste.nombreLignes(); ++r) {
        // The stamps as the search chose them, each with the stock row it comes from.
        nlohmann::json timbres = nlohmann::json::array();
        for (const LigneSoluce& l : liste.composition(r)) {
          const bool enFrancs = l.euros == 0.0 && l.francs != 0.0;
          timbres.push_back({
              {"valeur", NombreMontant(enFrancs ? l.francs : l.euros)},
              {"monnaie", enFrancs ? "FRF" : "EUR"},
              {"nombre", l.nombre},
              {"ligne_stock", l.ligneStock},
              {"vp", stock.cellule(l.ligneStock, StockTimbres::ColonnePermanente)},
          });
        }
        solutions.push_back({
            {"valeur", liste.cellule(r, ListeSoluces::ColonneValeur)},
            {"valeur_num", NombreDuTexte(liste.cellule(r, ListeSoluces::ColonneValeur))},
            {"nombre", static_cast<long long>(
                           ValeurNumerique(liste.cellule(r, ListeSoluces::ColonneNombre)))},
            {"categories", static_cast<long long>(
                               ValeurNumerique(liste.cellule(r, ListeSoluces::ColonneCategories)))},
            {"composition", liste.cellule(r, ListeSoluces::ColonneComposition)},
            {"timbres", std::move(timbres)},
        });
      }
      nlohmann::json lignes = nlohmann::json::array();
      for (int r = 1; r < detail.nombreLignes(); ++r) {
        lignes.push_back({
            {"euros", detail.cellule(r, 0)},
            {"euros_num", NombreDuTexte(detail.cellule(r, 0))},
            {"francs", detail.cellule(r, 1)},
            {"francs_num", NombreDuTexte(detail.cellule(r, 1))},
            {"qtte", static_cast<long long>(ValeurNumerique(detail.cellule(r, 2)))},
            {"vp", detail.cellule(r, 3)},
            {"ligne_stock", detail.ligneStock(r)},
        });
      }
      objet["solutions"] = std::move(solutions);
      objet["detail"] = std::move(lignes);
      objet["total"] = zone.Libelsoluce[1].texte;
      objet["total_num"] = NombreDuTexte(zone.Libelsoluce[1].texte);
      objet["perte"] = perte;
      objet["perte_num"] = NombreDuTexte(perte);
      // The exact search asked for, given up for the greedy passes, and why.
      objet["recherche_rapide"] = !affiche.repli.empty();
      if (!affiche.repli.empty()) {
        objet["recherche_rapide_motif"] = affiche.repli;
      }
      MarquerTarifsAnciens(contexte, dossier, objet);
      if (diminuer_) {
        objet["etat"] = etat;
        objet["total_euros"] = stock.TotalEuros();
        objet["total_euros_num"] = NombreDuTexte(stock.TotalEuros());
        objet["total_francs"] = stock.TotalFrancs();
        objet["total_francs_num"] = NombreDuTexte(stock.TotalFrancs());
      }
      sortie << objet.dump() << '\n';
      return;
    }

    sortie << "Prix : " << a.Prix() << '\n';
    if (!recherche) {
      sortie << zone.Label15 << '\n';
      if (!zone.RaisonRefus.empty()) {
        sortie << zone.RaisonRefus << '\n';
      }
    } else if (!liste.contientSolution()) {
      sortie << "Aucune combinaison des timbres du stock n'atteint ce prix.\n";
    } else {
      sortie << "Solutions d'affranchissement :\n";
      sortie << liste.entete(0) << '\t' << liste.entete(1) << '\t' << liste.entete(2) << '\n';
      for (int r = 1; r < liste.nombreLignes(); ++r) {
        sortie << liste.cellule(r, 0) << '\t' << liste.cellule(r, 1) << '\t' << liste.cellule(r, 2)
               << '\n';
      }
      sortie << "Détail de la solution :\n";
      for (int r = 0; r < detail.nombreLignes(); ++r) {
        sortie << detail.cellule(r, 0) << '\t' << detail.cellule(r, 1) << '\t'
               << detail.cellule(r, 2) << '\t' << detail.cellule(r, 3) << '\n';
      }
      sortie << zone.Libelsoluce[0].texte << ' ' << zone.Libelsoluce[1].texte << '\n';
      if (!perte.empty()) {
        sortie << zone.Libelsoluce[2].texte << ' ' << perte << '\n';
      }
    }
    if (!etat.empty()) {
      sortie << etat << ".\n";
    }
    if (diminuer_) {
      sortie << "Valeur du stock : " << stock.TotalEuros() << " € / " << stock.TotalFrancs()
             << " F\n";
    }
  }

  OptionsEnvoi options_;
  std::string stock_;
  std::optional<std::uint32_t> graine_;
  bool diminuer_ = false;
  bool exhaustive_ = false;
  int maxTimbres_ = RechercheExhaustive::MaxTimbresParDefaut;
  CLI::Option* optionMaxTimbres_ = nullptr;
  bool json_ = false;
};

} // namespace

std::unique_ptr<Commande> CreerCommandeSolutions()
{
  return std::make_unique<CommandeSolutions>();
}

} // namespace oblitrix::cli
