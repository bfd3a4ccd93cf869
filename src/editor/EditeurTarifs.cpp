// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/EditeurTarifs.h"

#include "base/Nombres.h"
#include "tariffs/CellulesTarifs.h"
#include "tariffs/CodesZone.h"
#include "tariffs/Destinations.h"
#include "tariffs/Tarifs.h"

#include <algorithm>

namespace oblitrix {

namespace {

constexpr std::array<std::string_view, NombreGrillesTarifs> NomsGrilles = {
    "GrilleLettreR", "GrilleLettreE", "GrilleLettreV",
    "GrilleColisR",  "GrilleColisE",  "GrilleDestinations"};

constexpr std::array<std::string_view, NombreGrillesTarifs> Infobulles = {
    "Imprimer le tarif Lettre rapide",    "Imprimer le tarif Lettre économique",
    "Imprimer le tarif Lettre verte",     "Imprimer le tarif Colis rapide",
    "Imprimer le tarif Colis économique", "Imprimer les zones de destination"};

// The small pictures each inner tab shows; the others are hidden.
const std::array<std::array<bool, NombreLogos>, NombreGrillesTarifs> LogosDesOnglets = {{
    {true, false, true, false, false, false, true},
    {true, false, false, true, false, true, false},
    {true, false, false, false, true, false, false},
    {false, true, true, false, false, false, false},
    {false, true, false, true, false, false, false},
    {false, false, false, false, false, false, false},
}};

constexpr char32_t Retour = 13;
constexpr char32_t EffacementArriere = 8;

// What a tariff cell may hold when typed: "-", ".", "/", digits and plain letters.
// The comma is taken too: every amount is shown with one, and the commit reads it as a point.
bool CaractereDeTarif(char32_t c)
{
  return c == U'-' || c == U'.' || c == U',' || c == U'/' || (c >= U'0' && c <= U'9') ||
         (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
}

std::u32string VersCaracteres(std::string_view texte)
{
  std::u32string resultat;
  for (std::size_t i = 0; i < texte.size();) {
    const auto octet = static_cast<unsigned char>(texte[i]);
    int suite = octet < 0x80           ? 0
                : (octet >> 5) == 0x6  ? 1
                : (octet >> 4) == 0xE  ? 2
                : (octet >> 3) == 0x1E ? 3
                                       : -1;
    char32_t code = suite == 0   ? octet
                    : suite == 1 ? (octet & 0x1F)
                    : suite == 2 ? (octet & 0x0F)
                                 : (octet & 0x07);
    bool valide = suite >= 0 && i + static_cast<std::size_t>(suite) < texte.size();
    for (int k = 1; valide && k <= suite; ++k) {
      const auto suivant = static_cast<unsigned char>(texte[i + static_cast<std::size_t>(k)]);
      valide = (suivant & 0xC0) == 0x80;
      code = (code << 6) | (suivant & 0x3F);
    }
    if (!valide) {
      resultat += U'\uFFFD';
      ++i;
      continue;
    }
    resultat += code;
    i += static_cast<std::size_t>(suite) + 1;
  }
  return resultat;
}

std::string VersUtf8(std::u32string_view caracteres)
{
  std::string texte;
  for (char32_t c : caracteres) {
    if (c < 0x80) {
      texte += static_cast<char>(c);
    } else if (c < 0x800) {
      texte += static_cast<char>(0xC0 | (c >> 6));
      texte += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      texte += static_cast<char>(0xE0 | (c >> 12));
      texte += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      texte += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      texte += static_cast<char>(0xF0 | (c >> 18));
      texte += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      texte += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      texte += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return texte;
}

int Longueur(std::string_view texte)
{
  return static_cast<int>(VersCaracteres(texte).size());
}

} // namespace

std::string_view NomGrille(GrilleTarifs grille)
{
  return NomsGrilles[static_cast<std::size_t>(grille)];
}

std::optional<GrilleTarifs> GrilleDuNom(std::string_view nom)
{
  for (std::size_t i = 0; i < NomsGrilles.size(); ++i) {
    if (NomsGrilles[i] == nom) {
      return static_cast<GrilleTarifs>(i);
    }
  }
  return std::nullopt;
}

EditeurTarifs::EditeurTarifs(Tarifs& tarifs, Destinations& destinations,
                             std::filesystem::path dossier)
    : EditeurTarifs(tarifs, destinations, std::move(dossier), muette_)
{
}

EditeurTarifs::EditeurTarifs(Tarifs& tarifs, Destinations& destinations,
                             std::filesystem::path dossier, Plateforme& plateforme)
    : tarifs_(tarifs), destinations_(destinations), dossier_(std::move(dossier)),
      plateforme_(plateforme), logos_(LogosDesOnglets[0]), infobulle_(Infobulles[0])
{
}

TableauTarifs& EditeurTarifs::tableau(GrilleTarifs grille)
{
  switch (grille) {
  case GrilleTarifs::GrilleLettreR:
    return tarifs_.GrilleLettreR;
  case GrilleTarifs::GrilleLettreE:
    return tarifs_.GrilleLettreE;
  case GrilleTarifs::GrilleLettreV:
    return tarifs_.GrilleLettreV;
  case GrilleTarifs::GrilleColisR:
    return tarifs_.GrilleColisR;
  case GrilleTarifs::GrilleColisE:
    return tarifs_.GrilleColisE;
  case GrilleTarifs::GrilleDestinations:
    break;
  }
  return destinations_.GrilleDestinations;
}

const TableauTarifs& EditeurTarifs::tableau(GrilleTarifs grille) const
{
  return const_cast<EditeurTarifs*>(this)->tableau(grille);
}

EditeurTarifs::Cellule EditeurTarifs::celluleCourante(GrilleTarifs grille) const
{
  // A table read again may have shrunk under the grid's current cell.
  const TableauTarifs& t = tableau(grille);
  Cellule cellule = cellules_[static_cast<std::size_t>(grille)];
  cellule.ligne = std::clamp(cellule.ligne, 1, std::max(1, t.lignes() - 1));
  cellule.colonne = std::clamp(cellule.colonne, 0, std::max(0, t.colonnes() - 1));
  return cellule;
}

void EditeurTarifs::CliquerCellule(GrilleTarifs grille, int ligne, int colonne)
{
  GrilleSaveEdits();
  if (ligne < 1) {
    return;
  }
  ChoisirCellule(grille, ligne, colonne);
  GrilleClick(grille);
}

void EditeurTarifs::ChoisirCellule(GrilleTarifs grille, int ligne, int colonne)
{
  const TableauTarifs& t = tableau(grille);
  Cellule nouvelle{std::clamp(ligne, 1, std::max(1, t.lignes() - 1)),
                   std::clamp(colonne, 0, std::max(0, t.colonnes() - 1))};
  if (nouvelle == celluleCourante(grille)) {
    return;
  }
  GrilleSaveEdits();
  cellules_[static_cast<std::size_t>(grille)] = nouvelle;
}

void EditeurTarifs::ouvrirEditeur(GrilleTarifs grille, std::string texte, int debut, int longueur)
{
  const Cellule cellule = celluleCourante(grille);
  editeur_.visible = true;
  editeur_.grille = grille;
  editeur_.ligne = cellule.ligne;
  editeur_.colonne = cellule.colonne;
  // The length limit holds for typing only: a longer text already in the cell opens whole, or
  // leaving the cell would write it back cut.
  const std::u32string caracteres = VersCaracteres(texte);
  editeur_.texte = VersUtf8(caracteres);
  const int total = static_cast<int>(caracteres.size());
  editeur_.debutSelection = std::clamp(debut, 0, total);
  editeur_.longueurSelection = std::clamp(longueur, 0, total - editeur_.debutSelection);
}

void EditeurTarifs::GrilleClick(GrilleTarifs grille)
{
  NomdelaGrille_ = NomGrille(grille);
  GrilleEnCours_ = grille;
  const Cellule cellule = celluleCourante(grille);
  const std::string& texte = tableau(grille).cellule(cellule.ligne, cellule.colonne);
  ouvrirEditeur(grille, texte, 0, Longueur(texte));
}

void EditeurTarifs::GrilleKeypress(GrilleTarifs grille, char32_t KeyAscii)
{
  // The grid has taken the focus from an open field: that edit is committed, not lost.
  GrilleSaveEdits();
  NomdelaGrille_ = NomGrille(grille);
  GrilleEnCours_ = grille;
  if (CaractereDeTarif(KeyAscii)) {
    ouvrirEditeur(grille, VersUtf8(std::u32string(1, KeyAscii)), 1, 0);
    return;
  }
  const Cellule cellule = celluleCourante(grille);
  std::string texte = tableau(grille).cellule(cellule.ligne, cellule.colonne);
  const int fin = Longueur(texte);
  ouvrirEditeur(grille, std::move(texte), fin, 0);
}

void EditeurTarifs::marquerModifie()
{
  BoolSaveTarifs_ = true;
}

void EditeurTarifs::GrilleSaveEdits()
{
  if (!editeur_.visible) {
    return;
  }
  editeur_.visible = false;
  refus_.reset();
  if (!GrilleEnCours_) {
    return;
  }
  const GrilleTarifs grille = *GrilleEnCours_;
  TableauTarifs& t = tableau(grille);
  const int ligne = editeur_.ligne;
  const int colonne = editeur_.colonne;
  // The table may have been read again, smaller, while the field was open: nothing to write.
  if (ligne >= t.lignes() || colonne >= t.colonnes()) {
    return;
  }
  const std::string& actuel = t.cellule(ligne, colonne);

  if (!estTarif(grille)) {
    Resultat<std::string> accepte = CelluleDeDestination(colonne, editeur_.texte, tarifs_);
    // A TAB or another control character (a paste) would split or spoil the saved line.
    if (accepte) {
      if (const RefusCellule refusChamp = RefusChampDestination(*accepte, false)) {
        accepte = Erreur{*refusChamp, "Zones de destination"};
      }
    }
    if (!accepte) {
      refus_ = RefusDestination{++nombreRefus_, grille,         ligne,
                                colonne,        editeur_.texte, accepte.erreur().message};
      editeur_.texte = actuel;
      return;
    }
    editeur_.texte = *accepte;
    if (actuel != editeur_.texte) {
      t.fixerCellule(ligne, colonne, editeur_.texte);
      marquerModifie();
    }
    return;
  }

  std::string texte = editeur_.texte;
  if (colonne == 0) {
    const double poids = ArrondiInferieur(ValeurNumerique(texte));
    texte = poids == 0 ? std::string() : TexteDecimal(poids);
  } else {
    std::replace(texte.begin(), texte.end(), ',', '.');
    texte = FormatDeuxDecimales(ValeurNumerique(texte));
  }
  // What the files' readers would refuse (a negative or huge number) never enters a table: the
  // saved file must read back.
  if (RefusCelluleTarif(ligne, colonne, texte)) {
    editeur_.texte = actuel;
    return;
  }
  editeur_.texte = texte;
  // Equal numbers keep the cell as it is: 1.2 over 1,20, or 0 over an empty cell.
  if (ValeurNumerique(texte) != ValeurNumerique(actuel)) {
    t.fixerCellule(ligne, colonne, std::move(texte));
    marquerModifie();
  }
}

bool EditeurTarifs::AnnulerEdition()
{
  if (!editeur_.visible) {
    return false;
  }
  editeur_.visible = false;
  refus_.reset();
  const TableauTarifs& t = tableau(editeur_.grille);
  editeur_.texte = t.cellule(editeur_.ligne, editeur_.colonne);
  editeur_.debutSelection = 0;
  editeur_.longueurSelection = 0;
  return true;
}

void EditeurTarifs::TxtDateEntry2Keypress(GrilleTarifs grille, char32_t& KeyAscii)
{
  if (!estTarif(grille)) {
    if (KeyAscii == Retour) {
      GrilleSaveEdits();
    }
    return;
  }
  if (KeyAscii == Retour) {
    GrilleSaveEdits();
    return;
  }
  if (KeyAscii != EffacementArriere && !CaractereDeTarif(KeyAscii)) {
    KeyAscii = 0;
  }
}

bool EditeurTarifs::TxtDataEntry2KeyDown(GrilleTarifs grille, ToucheEditeur KeyCode)
{
  const TableauTarifs& t = tableau(grille);
  Cellule cellule = celluleCourante(grille);
  const int longueur = Longueur(editeur_.texte);
  bool deplace = false;
  switch (KeyCode) {
  case ToucheEditeur::Haut:
    deplace = cellule.ligne > 1;
    cellule.ligne -= deplace ? 1 : 0;
    break;
  case ToucheEditeur::Bas:
    deplace = cellule.ligne < t.lignes() - 1;
    cellule.ligne += deplace ? 1 : 0;
    break;
  case ToucheEditeur::Gauche:
    deplace = cellule.colonne > 0 && editeur_.debutSelection == 0;
    cellule.colonne -= deplace ? 1 : 0;
    break;
  case ToucheEditeur::Droite:
    deplace = cellule.colonne < t.colonnes() - 1 && editeur_.debutSelection >= longueur;
    cellule.colonne += deplace ? 1 : 0;
    break;
  case ToucheEditeur::Autre:
    break;
  }
  if (!deplace) {
    return false;
  }
  GrilleSaveEdits();
  cellules_[static_cast<std::size_t>(grille)] = cellule;
  GrilleClick(grille);
  return true;
}

void EditeurTarifs::TaperCaractere(char32_t caractere)
{
  const std::optional<GrilleTarifs> grille = GrilleDuNom(NomdelaGrille_);
  if (!editeur_.visible || !grille) {
    return;
  }
  TxtDateEntry2Keypress(*grille, caractere);
  // Enter has committed (the field is hidden); 0 is a discarded character.
  if (!editeur_.visible || caractere == 0 || caractere == Retour) {
    return;
  }
  std::u32string texte = VersCaracteres(editeur_.texte);
  auto debut = static_cast<std::size_t>(editeur_.debutSelection);
  auto longueur = static_cast<std::size_t>(editeur_.longueurSelection);
  if (caractere == EffacementArriere) {
    if (longueur == 0 && debut > 0) {
      --debut;
      longueur = 1;
    }
    texte.erase(debut, longueur);
  } else if (caractere >= 0x20 && caractere != 0x7F) {
    // A single-line field takes no control character; a full field takes nothing more.
    if (texte.size() - longueur >= EtatEditeur::LongueurMaximum) {
      return;
    }
    texte.replace(debut, longueur, 1, caractere);
    ++debut;
  } else {
    return;
  }
  editeur_.texte = VersUtf8(texte);
  editeur_.debutSelection = static_cast<int>(debut);
  editeur_.longueurSelection = 0;
}

bool EditeurTarifs::AppuyerTouche(ToucheEditeur touche)
{
  const std::optional<GrilleTarifs> grille = GrilleDuNom(NomdelaGrille_);
  if (!editeur_.visible || !grille) {
    return false;
  }
  return TxtDataEntry2KeyDown(*grille, touche);
}

void EditeurTarifs::ModifierTexteEditeur(std::string texte, int debutSelection,
                                         int longueurSelection)
{
  if (!editeur_.visible) {
    return;
  }
  // A paste may not make the text longer than the limit, or than the cell's own longer text.
  std::u32string caracteres = VersCaracteres(texte);
  const std::size_t limite =
      std::max<std::size_t>(EtatEditeur::LongueurMaximum, VersCaracteres(editeur_.texte).size());
  caracteres.resize(std::min(caracteres.size(), limite));
  ouvrirEditeur(editeur_.grille, VersUtf8(caracteres), debutSelection, longueurSelection);
}

void EditeurTarifs::ChangerOngletTarifs(int onglet)
{
  if (onglet < 0 || onglet >= NombreGrillesTarifs) {
    return;
  }
  plateforme_.SonBouton();
  onglet_ = onglet;
  logos_ = LogosDesOnglets[static_cast<std::size_t>(onglet)];
  infobulle_ = Infobulles[static_cast<std::size_t>(onglet)];
  GrilleSaveEdits();
}

QuestionOuiNon EditeurTarifs::QuestionSauvegarde()
{
  return {"Attention : les tarifs vont être modifiés par vos saisies. Confirmez ?",
          "Sauvegarde des tarifs", QuestionOuiNon::Icone::Question};
}

QuestionOuiNon EditeurTarifs::QuestionSauvegardeFermeture()
{
  return {"Vous avez modifié les tarifs postaux sans les sauvegarder.\n\n"
          "Souhaitez-vous les sauvegarder maintenant ?",
          "Sauvegarde des tarifs", QuestionOuiNon::Icone::Information};
}

Statut EditeurTarifs::SauverLesTarifs()
{
  Statut statut = enregistrer_
                      ? enregistrer_()
                      : tarifs_.SauverLesTarifs(dossier_, destinations_.GrilleDestinations);
  if (statut.ok()) {
    BoolSaveTarifs_ = false;
    messageEtat_ = TarifsEnregistres;
    const Destinations avant = destinations_;
    destinations_.ListesDeLaGrille();
    if (suiviDestinations_) {
      suiviDestinations_(avant);
    }
  }
  return statut;
}

Statut EditeurTarifs::BoutonSauveTarifs(const Demandeur& demander)
{
  GrilleSaveEdits();
  plateforme_.SonBouton();
  if (!demander(QuestionSauvegarde())) {
    return {};
  }
  return SauverLesTarifs();
}

Statut EditeurTarifs::QuestionFermeture(const Demandeur& demander)
{
  if (!BoolSaveTarifs_) {
    return {};
  }
  if (!demander(QuestionSauvegardeFermeture())) {
    return {};
  }
  return SauverLesTarifs();
}

} // namespace oblitrix
