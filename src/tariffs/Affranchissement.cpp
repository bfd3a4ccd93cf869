// SPDX-License-Identifier: GPL-3.0-or-later
#include "tariffs/Affranchissement.h"

#include "base/Nombres.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace oblitrix {

namespace {

// The column of a zone letter: A is 2, B 3… An empty code counts as "A".
int colonneDeZone(const std::string& code)
{
  const unsigned char lettre = code.empty() ? 'A' : static_cast<unsigned char>(code.front());
  return static_cast<int>(lettre) - 63;
}

// The column of France métropolitaine in every table.
constexpr int ColonneFrance = 1;

// The first column from 1 on whose heading starts with the code; 0 when none.
int colonneDuTitre(const TableauTarifs& t, const std::string& code)
{
  for (int j = 1; j < t.colonnes(); ++j) {
    if (t.cellule(0, j).compare(0, code.size(), code) == 0 &&
        t.cellule(0, j).size() >= code.size()) {
      return j;
    }
  }
  return 0;
}

} // namespace

Affranchissement::Affranchissement(const Tarifs& tarifs, const Destinations& destinations,
                                   Plateforme& plateforme)
    : tarifs_(tarifs), destinations_(destinations), plateforme_(plateforme)
{
}

void Affranchissement::BrancherSolveur(LienSolveur lien)
{
  solveur_ = std::move(lien);
}

// --- events ---

void Affranchissement::ClicFormat(Format format)
{
  objet_.format = format;
  AfficherRecommande();
  afficherVerte();
  AfficherSuivi();
  CalculerLeTarif();
}

void Affranchissement::ClicPays(Pays pays)
{
  objet_.pays = pays;
  afficherVerte();
  AfficherSuivi();
  AfficherRecommande();
  CalculerLeTarif();
}

void Affranchissement::ClicEnvoi(Envoi envoi)
{
  objet_.envoi = envoi;
  AfficherRecommande();
  CalculerLeTarif();
}

void Affranchissement::ClicRecommande(bool coche)
{
  objet_.recommande = coche;
  CalculerLeTarif();
}

void Affranchissement::ClicNiveau(int index)
{
  objet_.indexNiveau = std::clamp(index, 0, 4);
  CalculerLeTarif();
}

void Affranchissement::ChoisirDomTom(int index)
{
  objet_.indexDomTom = index;
  choisirPays(Pays::OutreMer);
  CalculerLeTarif();
}

void Affranchissement::ChoisirInternational(int index)
{
  objet_.indexInternational = index;
  choisirPays(Pays::International);
  // Option 2 depends on the country: books, or the Lettre verte where France's prices apply.
  afficherVerte();
  CalculerLeTarif();
}

void Affranchissement::ChangerPoids(std::string texte)
{
  objet_.poids = std::move(texte);
  CalculerLeTarif();
}

void Affranchissement::PoidsPerdFocus()
{
  // Leaving an unchanged weight computes nothing: the solutions listed stay, so a click on
  // one of them (which takes the focus from the field) is not lost.
  if (objet_.poids != poidsCalcule_) {
    CalculerLeTarif();
  }
}

void Affranchissement::ClicImage(int numero)
{
  // A hidden picture cannot be clicked.
  if ((numero == 11 && !image11_) || (numero == 12 && !image12_) || (numero == 13 && !suivie_)) {
    return;
  }
  switch (numero) {
  case 3:
    plateforme_.SonBouton();
    choisirPays(Pays::International);
    break;
  case 4:
    plateforme_.SonBouton();
    choisirPays(Pays::France);
    break;
  case 5:
    plateforme_.SonBouton();
    choisirFormat(Format::Colis);
    break;
  case 6:
    plateforme_.SonBouton();
    choisirFormat(Format::Lettre);
    break;
  case 7:
    plateforme_.SonBouton();
    choisirEnvoi(Envoi::Economique);
    break;
  case 8:
    plateforme_.SonBouton();
    choisirEnvoi(Envoi::Rapide);
    break;
  case 11:
  case 12:
    plateforme_.SonBouton();
    choisirEnvoi(Envoi::Option2);
    break;
  case 13:
    plateforme_.SonBouton();
    choisirEnvoi(Envoi::Suivie);
    break;
  default:
    break;
  }
}

void Affranchissement::ClicLancer()
{
  if (solveur_.Lancer) {
    solveur_.Lancer();
  } else {
    CalculerLeTarif();
  }
}

void Affranchissement::DestinationsRelues()
{
  objet_.indexDomTom = -1;
  objet_.indexInternational = -1;
  afficherVerte();
}

void Affranchissement::DestinationsModifiees(const Destinations& avant)
{
  const auto indexDuNom = [](const std::vector<Destination>& liste, const std::string& nom) {
    const auto it = std::find_if(liste.begin(), liste.end(),
                                 [&nom](const Destination& d) { return d.Nom == nom; });
    return it == liste.end() ? -1 : static_cast<int>(it - liste.begin());
  };
  const Destination domTom = Destinations::Choisie(avant.ComboDomTom, objet_.indexDomTom);
  const Destination international =
      Destinations::Choisie(avant.ComboInternational, objet_.indexInternational);
  objet_.indexDomTom =
      objet_.indexDomTom < 0 ? -1 : indexDuNom(destinations_.ComboDomTom, domTom.Nom);
  objet_.indexInternational = objet_.indexInternational < 0
                                  ? -1
                                  : indexDuNom(destinations_.ComboInternational, international.Nom);
  // The destination being priced has changed family with its parcel code: it is followed there
  // (choosing the family computes the price).
  if (objet_.pays == Pays::OutreMer && objet_.indexDomTom < 0 && !domTom.Nom.empty()) {
    if (const int i = indexDuNom(destinations_.ComboInternational, domTom.Nom); i >= 0) {
      objet_.indexInternational = i;
      ClicPays(Pays::International);
      return;
    }
  } else if (objet_.pays == Pays::International && objet_.indexInternational < 0 &&
             !international.Nom.empty()) {
    if (const int i = indexDuNom(destinations_.ComboDomTom, international.Nom); i >= 0) {
      objet_.indexDomTom = i;
      ClicPays(Pays::OutreMer);
      return;
    }
  }
  CalculerLeTarif();
}

bool Affranchissement::EnvoiPropose(Envoi envoi) const
{
  switch (envoi) {
  case Envoi::Option2:
    return option2Visible_;
  case Envoi::Suivie:
    return suivie_;
  case Envoi::Rapide:
  case Envoi::Economique:
    break;
  }
  return true;
}

std::string Affranchissement::LegendeEnvoi(Envoi envoi) const
{
  switch (envoi) {
  case Envoi::Economique:
    return "Économique";
  case Envoi::Option2:
    return legendeOption2_;
  case Envoi::Suivie:
    return "Suivie";
  case Envoi::Rapide:
    break;
  }
  return "Rapide";
}

Destination Affranchissement::DestinationChoisie() const
{
  switch (objet_.pays) {
  case Pays::OutreMer:
    return Destinations::Choisie(destinations_.ComboDomTom, objet_.indexDomTom);
  case Pays::International:
    return Destinations::Choisie(destinations_.ComboInternational, objet_.indexInternational);
  case Pays::France:
    break;
  }
  return {};
}

// --- rules ---

// Choosing an option from code runs its handling only when the choice changes, as an option
// button that is already chosen raises no click.
void Affranchissement::choisirEnvoi(Envoi envoi)
{
  if (objet_.envoi != envoi) {
    ClicEnvoi(envoi);
  }
}

void Affranchissement::choisirPays(Pays pays)
{
  if (objet_.pays != pays) {
    ClicPays(pays);
  }
}

void Affranchissement::choisirFormat(Format format)
{
  if (objet_.format != format) {
    ClicFormat(format);
  }
}

void Affranchissement::AfficherRecommande()
{
  frameRecommande_ = objet_.pays != Pays::International && objet_.envoi == Envoi::Rapide &&
                     objet_.format == Format::Colis;
}

void Affranchissement::afficherVerte()
{
  if (objet_.format == Format::Lettre) {
    // Abroad option 2 sends books, except to a country La Poste prices as France (its letter
    // zone designates the France column: Monaco, Andorre), which takes the Lettre verte.
    const bool livre = objet_.pays == Pays::International &&
                       colonneDeZone(DestinationChoisie().CodeLettre) != ColonneFrance;
    legendeOption2_ = livre ? "Livre" : "Verte";
    option2Visible_ = true;
    image11_ = !livre;
    image12_ = livre;
    return;
  }
  if (objet_.envoi == Envoi::Option2) {
    choisirEnvoi(Envoi::Rapide);
  }
  option2Visible_ = false;
  image11_ = false;
  image12_ = false;
}

void Affranchissement::AfficherSuivi()
{
  suivie_ = objet_.format == Format::Lettre;
  // A parcel is never priced from the letter table: a hidden Suivie hands over to Rapide.
  if (!suivie_ && objet_.envoi == Envoi::Suivie) {
    choisirEnvoi(Envoi::Rapide);
  }
}

// --- computation ---

void Affranchissement::prixImpossible(std::string message, Refus refus, std::string raison)
{
  prix_ = std::string(Inconnu);
  refus_ = refus;
  zone_.Libelsoluce[5].texte.clear();
  zone_.GrilleResultatVisible = false;
  zone_.Label23Visible = false;
  zone_.Label15 = std::move(message);
  zone_.RaisonRefus = std::move(raison);
  zone_.CommandeResultatVisible = false;
  zone_.ImprimersolutionVisible = false;
}

void Affranchissement::sansPoids()
{
  // No price rather than the price of a weight the user did not write.
  prixImpossible(poidsLu_.message, Refus::PoidsIllisible, {});
  prix_.clear();
}

void Affranchissement::lancerAutomatiquement()
{
  if (!BoolLancementAuto_ || !solveur_.Lancer) {
    return;
  }
  BoolAppelAutomatique_ = true;
  solveur_.Lancer();
  BoolAppelAutomatique_ = false;
}

NomTableau Affranchissement::tableauDuService() const
{
  const bool lettre = objet_.format == Format::Lettre;
  switch (objet_.envoi) {
  case Envoi::Rapide:
    return lettre ? NomTableau::GrilleLettreR : NomTableau::GrilleColisR;
  case Envoi::Economique:
    return lettre ? NomTableau::GrilleLettreE : NomTableau::GrilleColisE;
  case Envoi::Option2:
    return image11_ ? NomTableau::GrilleLettreV : NomTableau::GrilleLettreE;
  case Envoi::Suivie:
    break;
  }
  return NomTableau::GrilleLettreR;
}

int Affranchissement::colonneDuService() const
{
  const bool lettre = objet_.format == Format::Lettre;
  const bool recommande = frameRecommande_ && objet_.recommande;
  const std::string niveau(1, static_cast<char>('1' + std::clamp(objet_.indexNiveau, 0, 4)));
  const Destination d = DestinationChoisie();

  switch (objet_.pays) {
  case Pays::France: {
    int colonne = 1;
    if (recommande) {
      if (const int j = colonneDuTitre(tarifs_.GrilleColisR, "R" + niveau); j != 0) {
        colonne = j;
      }
    }
    if (objet_.envoi == Envoi::Suivie) {
      colonne = 6;
    }
    return colonne;
  }
  case Pays::OutreMer: {
    if (lettre) {
      if (objet_.envoi == Envoi::Suivie) {
        return d.CodeSuivie == "LSO" ? 9 : 0;
      }
      return d.CodeLettre == "OM2" ? 5 : 4;
    }
    const bool zone2 = d.CodeColis == "OM2";
    int colonne = zone2 ? 6 : 5;
    if (recommande) {
      const std::string code = std::string("OM") + (zone2 ? "2" : "1") + niveau;
      if (const int j = colonneDuTitre(tarifs_.GrilleColisR, code); j != 0) {
        colonne = j;
      }
    }
    return colonne;
  }
  case Pays::International:
    break;
  }
  if (!lettre) {
    return colonneDeZone(d.CodeColis);
  }
  if (objet_.envoi == Envoi::Option2) {
    if (image11_) {
      return colonneDeZone(d.CodeLettre); // the Lettre verte at France's price
    }
    return d.CodeLivres == "LB2" ? 7 : 6;
  }
  if (objet_.envoi == Envoi::Suivie) {
    if (d.CodeSuivie == "LS") {
      return 6;
    }
    if (d.CodeSuivie == "LSA") {
      return 7;
    }
    return d.CodeSuivie == "LSB" ? 8 : 0;
  }
  return colonneDeZone(d.CodeLettre);
}

std::string Affranchissement::titreDuService() const
{
  switch (objet_.envoi) {
  case Envoi::Rapide:
    return "Affranchissement rapide impossible";
  case Envoi::Economique:
    return "Affranchissement économique impossible";
  case Envoi::Option2:
    return image11_ ? "Affranchissement en Lettre verte impossible"
                    : "Affranchissement des livres impossible";
  case Envoi::Suivie:
    break;
  }
  return "Affranchissement suivi impossible";
}

std::pair<Affranchissement::Refus, std::string> Affranchissement::raisonSansColonne() const
{
  const bool choisie = objet_.pays == Pays::OutreMer        ? objet_.indexDomTom >= 0
                       : objet_.pays == Pays::International ? objet_.indexInternational >= 0
                                                            : true;
  if (!choisie) {
    return {Refus::SansDestination, "Choisissez la destination dans la liste."};
  }
  const std::string nom = DestinationChoisie().Nom;
  return {Refus::DestinationSansPrix,
          "Les tarifs n'ont aucun prix vérifié de ce service pour " +
              (nom.empty() ? std::string("cette destination") : "la destination « " + nom + " »") +
              "."};
}

std::pair<Affranchissement::Refus, std::string>
Affranchissement::raisonSansPrix(const TableauTarifs& t) const
{
  const auto aUnPrix = [&t](int colonne, int derniereLigne) {
    for (int r = 1; r <= derniereLigne; ++r) {
      if (ValeurNumerique(t.cellule(r, colonne)) != 0.0) {
        return r;
      }
    }
    return 0;
  };
  const int derniere = t.derniereTranche();
  // The columns this service takes its prices from, whatever the destination (the column roles
  // of the tables): letters 1 to 5, tracked letters 6 to 9, books 6 and 7, parcels every one.
  int premiere = 1;
  int fin = t.colonnes() - 1;
  if (objet_.envoi == Envoi::Suivie) {
    premiere = 6;
    fin = std::min(fin, 9);
  } else if (objet_.envoi == Envoi::Option2 && !image11_) {
    premiere = 6;
    fin = std::min(fin, 7);
  } else if (objet_.format == Format::Lettre) {
    fin = std::min(fin, 5);
  }
  bool service = false;
  for (int c = premiere; c <= fin && !service; ++c) {
    service = aUnPrix(c, derniere) != 0;
  }
  if (!service) {
    if (objet_.envoi == Envoi::Economique && objet_.format == Format::Lettre) {
      return {Refus::ServiceRetire,
              "La Poste ne vend plus de lettre économique (Ecopli) depuis le 1er janvier 2023."};
    }
    if (objet_.envoi == Envoi::Option2 && !image11_) {
      return {Refus::ServiceRetire, "La Poste n'envoie plus de livres et brochures à l'étranger "
                                    "depuis le 1er juillet 2025."};
    }
    return {Refus::ServiceRetire, "La Poste ne vend plus ce service : les tarifs n'en donnent "
                                  "aucun prix."};
  }
  if (aUnPrix(colonneCalculee_, derniere) == 0) {
    return {Refus::ServiceNonPropose, "La Poste ne propose pas ce service pour cette destination : "
                                      "les tarifs n'en donnent aucun prix."};
  }
  if (ligneCalculee_ == 0) {
    return {Refus::TropLourd, "Au-delà de " + std::to_string(t.limitePoids(derniere)) +
                                  " g, les tarifs de ce service n'ont plus de prix."};
  }
  // The heaviest bracket priced for this destination.
  int prixe = 0;
  for (int r = derniere; r >= 1 && prixe == 0; --r) {
    prixe = ValeurNumerique(t.cellule(r, colonneCalculee_)) != 0.0 ? r : 0;
  }
  if (prixe < ligneCalculee_) {
    return {Refus::SansPrixACePoids, "Pour cette destination, les tarifs n'ont de prix que "
                                     "jusqu'à " +
                                         std::to_string(t.limitePoids(prixe)) + " g."};
  }
  return {Refus::SansPrixACePoids, "Les tarifs n'ont pas de prix de ce service à ce poids."};
}

void Affranchissement::CalculerLeTarif()
{
  poidsCalcule_ = objet_.poids;
  poidsLu_ = PoidsSaisi::Lire(objet_.poids);
  if (solveur_.ViderSolutions) {
    solveur_.ViderSolutions();
  }
  zone_.Libelsoluce[1].texte.clear();
  zone_.Libelsoluce[3].texte.clear();

  tableauCalcule_ = tableauDuService();
  const TableauTarifs& t = tarifs_.tableau(tableauCalcule_);
  colonneCalculee_ = colonneDuService();
  ligneCalculee_ = 0;
  refus_ = Refus::Aucune;
  zone_.RaisonRefus.clear();

  if (!poidsLu_.lu()) {
    sansPoids();
    lancerAutomatiquement();
    return;
  }

  const int derniere = t.derniereTranche();
  // Column 0, a column the table does not have, or a table without brackets: no price.
  if (colonneCalculee_ <= 0 || colonneCalculee_ >= t.colonnes() || derniere < 1) {
    auto [refus, raison] =
        derniere < 1 ? std::pair(Refus::ServiceRetire, std::string("Les tarifs de ce service sont "
                                                                   "vides."))
                     : raisonSansColonne();
    prixImpossible("Affranchissement impossible", refus, std::move(raison));
    lancerAutomatiquement();
    return;
  }

  const double w = poidsLu_.grammes;
  if (w > t.limitePoids(derniere)) {
    auto [refus, raison] = raisonSansPrix(t);
    prixImpossible(titreDuService(), refus, std::move(raison));
    lancerAutomatiquement();
    return;
  }
  ligneCalculee_ = t.ligneDuPoids(w, derniere);

  const double p = ValeurNumerique(t.cellule(ligneCalculee_, colonneCalculee_));
  if (p != 0.0) {
    prix_ = FormatDeuxDecimales(p);
    zone_.Libelsoluce[5].texte =
        TexteDecimal(MemePrix(t, ligneCalculee_, colonneCalculee_, p)) + " grammes";
    zone_.GrilleResultatVisible = true;
    zone_.Label23Visible = true;
    zone_.CommandeResultatVisible = false;
    zone_.ImprimersolutionVisible = false;
  } else {
    auto [refus, raison] = raisonSansPrix(t);
    prixImpossible(titreDuService(), refus, std::move(raison));
  }
  lancerAutomatiquement();
}

double Affranchissement::MemePrix(const TableauTarifs& t, int nol, int noc, double p)
{
  int i = nol;
  while (i < t.lignes() && ValeurNumerique(t.cellule(i, noc)) == p) {
    ++i;
  }
  return ValeurNumerique(t.cellule(i - 1, 0));
}

} // namespace oblitrix
