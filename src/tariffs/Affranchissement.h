// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tariffs/Destinations.h"
#include "tariffs/ObjetPostal.h"
#include "tariffs/Plateforme.h"
#include "tariffs/PoidsSaisi.h"
#include "tariffs/Tarifs.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace oblitrix {

// A label of the solution area: its text and whether it is shown.
struct Etiquette
{
  std::string texte;
  bool visible = true;

  bool operator==(const Etiquette&) const = default;
};

// The solution area of the postage tab, written by the price computation and by the solver.
struct ZoneSolution
{
  // 0 "Total de cette solution :", 1 the total, 2 "Perte sur cette solution :", 3 the loss,
  // 4 "Poids maximum possible :", 5 the heaviest weight at the same price.
  std::array<Etiquette, 6> Libelsoluce{{{"Total de cette solution :", false},
                                        {"", false},
                                        {"Perte sur cette solution :", false},
                                        {"", false},
                                        {"Poids maximum possible :", true},
                                        {"", true}}};
  std::string Label15;                  // seen when the detail grid is hidden
  std::string RaisonRefus;              // under Label15: why no postage exists, or empty
  bool GrilleResultatVisible = false;   // detail grid
  bool Label23Visible = false;          // "Détail de la solution :"
  bool CommandeResultatVisible = false; // "Diminuer le stock de cette solution"
  bool ImprimersolutionVisible = false;
};

// What the solver plugs into the postage tab.
struct LienSolveur
{
  // ListeSoluces and DetailSoluce back to their heading row.
  std::function<void()> ViderSolutions;
  // The Click of Lancer. Reads BoolAppelAutomatique() to skip computing the price again.
  std::function<void()> Lancer;
};

// The postage tab without its window: the mail item, the rules that show and hide its choices,
// the price, and the solution area. One method per user event; a rule that chooses another
// option runs that option's own handling at once, computation included.
class Affranchissement
{
public:
  static constexpr std::string_view Inconnu = "Inconnu";

  // The tables are read, never changed; they must outlive the model.
  Affranchissement(const Tarifs& tarifs, const Destinations& destinations, Plateforme& plateforme);

  void BrancherSolveur(LienSolveur lien);
  // The automatic launch (BoolLancementAuto): the solver runs after every computation.
  void FixerLancementAuto(bool actif) { BoolLancementAuto_ = actif; }
  bool LancementAuto() const { return BoolLancementAuto_; }
  // True only while a computation runs the solver's launch.
  bool BoolAppelAutomatique() const { return BoolAppelAutomatique_; }

  // --- user events ---
  void ClicFormat(Format format);       // OptionFormat
  void ClicPays(Pays pays);             // OptionPays
  void ClicEnvoi(Envoi envoi);          // OptionEnvoi
  void ClicRecommande(bool coche);      // CheckRecommande, with its new tick
  void ClicNiveau(int index);           // ChoixR 0 to 4
  void ChoisirDomTom(int index);        // an entry of ComboDomTom
  void ChoisirInternational(int index); // an entry of ComboInternational
  void ChangerPoids(std::string texte); // the text of Poids changed
  // Poids left: computes only when its text changed since the last computation.
  void PoidsPerdFocus();
  // A picture clicked: 3, 4, 5, 6, 7, 8, 11, 12 or 13 (Image3…); others do nothing.
  void ClicImage(int numero);
  // The launch command (Lancer pressed, or Enter): handed to the solver.
  void ClicLancer();
  // The destination lists were read again: no destination is chosen any more.
  void DestinationsRelues();
  // The destination lists were built again from an edited table (avant: the lists before): the
  // destination chosen stays chosen by its name, in the family its codes now give, and the
  // price is computed again with its new codes.
  void DestinationsModifiees(const Destinations& avant);

  // --- the computation ---
  void CalculerLeTarif();
  // The heaviest weight of the run of rows from nol sharing the price p in column noc.
  static double MemePrix(const TableauTarifs& t, int nol, int noc, double p);

  // --- state a view shows ---
  const ObjetPostal& objet() const { return objet_; }
  bool FrameRecommandeVisible() const { return frameRecommande_; }
  bool Option2Visible() const { return option2Visible_; }
  const std::string& LegendeOption2() const { return legendeOption2_; } // "Verte" or "Livre"
  // The caption of a service's option (and tool tip of its picture): "Rapide", "Économique",
  // option 2's of the moment, "Suivie".
  std::string LegendeEnvoi(Envoi envoi) const;
  bool Image11Visible() const { return image11_; }
  bool Image12Visible() const { return image12_; }
  bool SuivieVisible() const { return suivie_; } // option 3 and Image13
  const std::array<ChoixNiveau, 5>& ChoixR() const { return tarifs_.ChoixR; }
  // The price with two decimals, "Inconnu" when no postage exists, empty while the weight
  // field holds no weight.
  const std::string& Prix() const { return prix_; }
  // The weight field as read at the last computation: its grams, or why it is no weight (the
  // field is then marked and the message shown; Vide is not a fault, only no price yet).
  const PoidsSaisi& poidsLu() const { return poidsLu_; }
  bool PoidsRefuse() const { return poidsLu_.etat == PoidsSaisi::Etat::Refuse; }
  const ZoneSolution& zone() const { return zone_; }
  ZoneSolution& zone() { return zone_; } // the solver writes its part
  // Whether the window offers this service now (option 2 and Suivie only for letters).
  bool EnvoiPropose(Envoi envoi) const;
  // The chosen destination of the current family (every code empty when none or France).
  Destination DestinationChoisie() const;

  // Where the last price was looked up: the table, its column (0 when none) and row (0 when
  // none).
  NomTableau TableauCalcule() const { return tableauCalcule_; }
  int ColonneCalculee() const { return colonneCalculee_; }
  int LigneCalculee() const { return ligneCalculee_; }

  // Why the last computation found no price ("Inconnu"); Aucune when it found one.
  enum class Refus {
    Aucune,
    SansDestination,     // a family chosen but no destination in its list
    DestinationSansPrix, // the destination has no column of this service (its code, or "?")
    ServiceRetire,       // no price anywhere in the service's columns: La Poste stopped it
    ServiceNonPropose,   // no price in this destination's column, other columns have some
    TropLourd,           // heavier than the last bracket
    SansPrixACePoids,    // no price in the bracket of this weight
    PoidsIllisible,      // the weight typed is not one the program reads
  };
  Refus RaisonDuRefus() const { return refus_; }

private:
  void AfficherRecommande();
  void afficherVerte();
  void AfficherSuivi();
  void choisirEnvoi(Envoi envoi);
  void choisirPays(Pays pays);
  void choisirFormat(Format format);
  NomTableau tableauDuService() const;
  int colonneDuService() const;
  void prixImpossible(std::string message, Refus refus, std::string raison);
  void sansPoids();
  std::string titreDuService() const;
  std::pair<Refus, std::string> raisonSansColonne() const;
  std::pair<Refus, std::string> raisonSansPrix(const TableauTarifs& t) const;
  void lancerAutomatiquement();

  const Tarifs& tarifs_;
  const Destinations& destinations_;
  Plateforme& plateforme_;
  LienSolveur solveur_;
  bool BoolLancementAuto_ = false;
  bool BoolAppelAutomatique_ = false;

  ObjetPostal objet_;
  bool frameRecommande_ = false;
  bool option2Visible_ = true;
  std::string legendeOption2_ = "Verte";
  bool image11_ = true;
  bool image12_ = false;
  bool suivie_ = true;
  std::string prix_;
  std::string poidsCalcule_; // the weight text of the last computation
  PoidsSaisi poidsLu_ = PoidsSaisi::Lire("20");
  ZoneSolution zone_;
  NomTableau tableauCalcule_ = NomTableau::GrilleLettreR;
  int colonneCalculee_ = 0;
  int ligneCalculee_ = 0;
  Refus refus_ = Refus::Aucune;
};

} // namespace oblitrix
