// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Resultat.h"
#include "tariffs/Plateforme.h"
#include "tariffs/TableauTarifs.h"

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace oblitrix {

class Tarifs;
class Destinations;

// The six grids of the tariffs tab, in the order of their inner tabs.
enum class GrilleTarifs {
  GrilleLettreR,
  GrilleLettreE,
  GrilleLettreV,
  GrilleColisR,
  GrilleColisE,
  GrilleDestinations,
};

inline constexpr int NombreGrillesTarifs = 6;
inline constexpr int NombreLogos = 7;

// "GrilleLettreR"… and back; nullopt for a name that is none of the six.
std::string_view NomGrille(GrilleTarifs grille);
std::optional<GrilleTarifs> GrilleDuNom(std::string_view nom);

// The keys the cell editor moves with; every other key does its ordinary work in the field.
enum class ToucheEditeur {
  Haut,
  Bas,
  Gauche,
  Droite,
  Autre,
};

// A Yes/No question the window asks; No is the default answer.
struct QuestionOuiNon
{
  enum class Icone {
    Question,
    Information,
  };
  std::string texte;
  std::string titre;
  Icone icone = Icone::Question;
};

// A commit the destination table refused: the cell kept what it held, and why.
struct RefusDestination
{
  int numero = 0; // counts the refusals from 1, so that a view shows each one once
  GrilleTarifs grille = GrilleTarifs::GrilleDestinations;
  int ligne = 0;
  int colonne = 0;
  std::string texte;
  std::string message;
};

// Answers a question: true for Yes.
using Demandeur = std::function<bool(const QuestionOuiNon&)>;

// The field TxtDataEntry2 as the window must show it. Positions and lengths count characters.
struct EtatEditeur
{
  static constexpr int LongueurMaximum = 10;

  bool visible = false;
  std::string texte;
  int debutSelection = 0;
  int longueurSelection = 0;
  // The cell the field covers while shown (the last one it covered once hidden).
  GrilleTarifs grille = GrilleTarifs::GrilleLettreR;
  int ligne = 1;
  int colonne = 0;
};

// The tariff editor: the six tables edited cell by cell through one field, the record of
// unsaved changes, the inner tab's logos and tool tip, and the confirmed save. The window
// forwards its events here and copies the state back onto its widgets.
class EditeurTarifs
{
public:
  // dossier: the folder the six files are written to.
  EditeurTarifs(Tarifs& tarifs, Destinations& destinations, std::filesystem::path dossier);
  EditeurTarifs(Tarifs& tarifs, Destinations& destinations, std::filesystem::path dossier,
                Plateforme& plateforme);

  TableauTarifs& tableau(GrilleTarifs grille);
  const TableauTarifs& tableau(GrilleTarifs grille) const;

  // --- State shown by the window.
  const std::string& NomdelaGrille() const { return NomdelaGrille_; }
  // The grid of the open (or last) edit; none before the first one.
  std::optional<GrilleTarifs> GrilleEnCours() const { return GrilleEnCours_; }
  // Changes not yet saved: "Sauvegarder les tarifs" is shown exactly while this holds.
  bool BoolSaveTarifs() const { return BoolSaveTarifs_; }
  const EtatEditeur& editeur() const { return editeur_; }
  // The current cell of a grid: row 1 or more (row 0 holds the headings), column 0 or more.
  struct Cellule
  {
    int ligne = 1;
    int colonne = 0;
    bool operator==(const Cellule&) const = default;
  };
  Cellule celluleCourante(GrilleTarifs grille) const;
  int ongletCourant() const { return onglet_; }
  const std::array<bool, NombreLogos>& logosVisibles() const { return logos_; }
  const std::string& infobulleImprimerTarif() const { return infobulle_; }

  // --- Events of the grids.
  // A click on cell (ligne, colonne): the grid takes the focus and leaves its cell, both of
  // which commit an open edit; a click on the heading row opens nothing.
  void CliquerCellule(GrilleTarifs grille, int ligne, int colonne);
  // The grid's current cell moves (LeaveCell commits an open edit first).
  void ChoisirCellule(GrilleTarifs grille, int ligne, int colonne);
  // Opens the field over the current cell of the grid, its whole text selected.
  void GrilleClick(GrilleTarifs grille);
  // A character typed on the grid opens the field: a character the tables may hold starts
  // the text, any other key keeps the cell's text.
  void GrilleKeypress(GrilleTarifs grille, char32_t KeyAscii);
  // Commits the open edit into GrilleEnCours and hides the field. In the destination table a
  // code the program does not know (CelluleDeDestination) is refused: the cell keeps its text
  // and refus() says why.
  void GrilleSaveEdits();
  // Escape: the field is hidden and goes back to its cell's text; the cell, the tables and the
  // unsaved mark stay as they were. False when no edit was open.
  bool AnnulerEdition();
  // The last commit's refusal, until the next commit or Escape: the window marks the cell and
  // shows the message.
  const std::optional<RefusDestination>& refus() const { return refus_; }

  // --- Events of the field TxtDataEntry2.
  // The filter of typed characters: KeyAscii set to 0 discards the character; Enter commits.
  void TxtDateEntry2Keypress(GrilleTarifs grille, char32_t& KeyAscii);
  // Arrow keys: true when the key moved the edit to a neighbouring cell.
  bool TxtDataEntry2KeyDown(GrilleTarifs grille, ToucheEditeur KeyCode);
  // A character typed in the field: filtered, then inserted at the caret (over the
  // selection) within the length limit; backspace erases.
  void TaperCaractere(char32_t caractere);
  // An arrow key in the field, on the grid NomdelaGrille names; false when the field keeps it.
  bool AppuyerTouche(ToucheEditeur touche);
  // The field's text or caret changed by other means (mouse, paste, Home, End…): taken as
  // is, cut to the length limit (or to the longer text the cell opened with).
  void ModifierTexteEditeur(std::string texte, int debutSelection, int longueurSelection);

  // --- Commands.
  // Click of an inner tab: click sound, logos and tool tip of the new tab, open edit committed.
  void ChangerOngletTarifs(int onglet);
  // Click of "Sauvegarder les tarifs": commits an open edit, click sound, asks; on Yes writes
  // the six files. A failed write comes back with its reason, the changes still unsaved.
  Statut BoutonSauveTarifs(const Demandeur& demander);
  // Writes the six tables; only a complete success clears the unsaved mark.
  Statut SauverLesTarifs();
  // Who writes the six tables for SauverLesTarifs: the owner of the data folder, which checks
  // that the files are still the ones read. Without one, they are written to the folder given.
  void definirEnregistrement(std::function<Statut()> enregistrer)
  {
    enregistrer_ = std::move(enregistrer);
  }
  // After each complete save the destination lists are built again from the table, so that an
  // edited zone counts at once; suivre is told, with the lists as they were, to follow them
  // (the postage model keeps its chosen destination, the window refills its lists).
  void definirSuiviDestinations(std::function<void(const Destinations& avant)> suivre)
  {
    suiviDestinations_ = std::move(suivre);
  }
  // The line the window's status area shows after the last save (TarifsEnregistres); empty
  // until one.
  const std::string& MessageEtat() const { return messageEtat_; }
  static constexpr const char* TarifsEnregistres = "Tarifs enregistrés";
  // The question of the window's closing: asked only with unsaved changes; Yes writes the six
  // tables. An edit still open is neither committed nor counted.
  Statut QuestionFermeture(const Demandeur& demander);

  static QuestionOuiNon QuestionSauvegarde();
  static QuestionOuiNon QuestionSauvegardeFermeture();

private:
  static bool estTarif(GrilleTarifs grille) { return grille != GrilleTarifs::GrilleDestinations; }
  void ouvrirEditeur(GrilleTarifs grille, std::string texte, int debut, int longueur);
  void marquerModifie();

  Tarifs& tarifs_;
  Destinations& destinations_;
  std::filesystem::path dossier_;
  std::function<Statut()> enregistrer_;
  std::function<void(const Destinations&)> suiviDestinations_;
  std::optional<RefusDestination> refus_;
  int nombreRefus_ = 0;
  std::string messageEtat_;
  PlateformeMuette muette_;
  Plateforme& plateforme_;

  std::string NomdelaGrille_ = "GrilleLettreR";
  std::optional<GrilleTarifs> GrilleEnCours_;
  bool BoolSaveTarifs_ = false;
  EtatEditeur editeur_;
  std::array<Cellule, NombreGrillesTarifs> cellules_{};
  int onglet_ = 0;
  std::array<bool, NombreLogos> logos_{};
  std::string infobulle_;
};

} // namespace oblitrix
