// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/EditeurTarifs.h"
#include "base/FichiersDonnees.h"

#include "support/DossierTemporaire.h"
#include "support/PlateformeEnregistreuse.h"
#include "tariffs/Destinations.h"
#include "tariffs/Tarifs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace oblitrix {
namespace {

using test::DossierTemporaire;
using test::lireFichier;

// Small tables with known cells: GrilleLettreR 4 × 4 (weights 20, 50, 100), the destination
// table with two destinations.
class EditeurTarifsTest : public ::testing::Test
{
protected:
  // Fills the same tarifs and destinations objects that editeur refers to. Tests that loop call it
  // again before each case, so one case's commit does not leak into the next.
  void SetUp() override
  {
    tarifs.Datetarif = "Tarifs au 1er janvier";
    TableauTarifs& r = tarifs.GrilleLettreR;
    // Row 0 holds headings and column 0 holds weights. Cell (2, 2) is left empty for the
    // empty-cell cases.
    r.redimensionner(4, 4);
    const char* lignes[4][4] = {{"Poids", "France", "Zone A", "Zone B"},
                                {"20", "1,20", "1,80", "2,10"},
                                {"50", "2,40", "", "3,00"},
                                {"100", "3,60", "4,00", "4,50"}};
    for (int l = 0; l < 4; ++l) {
      for (int c = 0; c < 4; ++c) {
        r.fixerCellule(l, c, lignes[l][c]);
      }
    }
    TableauTarifs& d = destinations.GrilleDestinations;
    // Row 0 is the heading, rows 1 and 2 are destinations. Column 0 is the name and column 1 a
    // code; columns 2 to 4 stay empty.
    d.redimensionner(3, 5);
    d.fixerCellule(1, 0, "Allemagne");
    d.fixerCellule(1, 1, "B");
    d.fixerCellule(2, 0, "Réunion");
    d.fixerCellule(2, 1, "OM1");
  }

  // Types in the field as a user would, one character at a time.
  void taper(std::u32string_view texte)
  {
    for (char32_t c : texte) {
      // Each character goes through TaperCaractere, the same path as a key typed in the field, so
      // the filters and length limits apply one character at a time.
      editeur.TaperCaractere(c);
    }
  }

  const std::string& cellule(GrilleTarifs g, int l, int c)
  {
    // Reads the table the editor shows for grid g, which is where a commit lands.
    return editeur.tableau(g).cellule(l, c);
  }

  DossierTemporaire dossier;
  Tarifs tarifs;
  Destinations destinations;
  test::PlateformeEnregistreuse plateforme;
  // Members are built in declaration order, so tarifs, destinations, dossier and plateforme exist
  // before editeur is constructed with them.
  EditeurTarifs editeur{tarifs, destinations, dossier.chemin(), plateforme};
};

constexpr auto R = GrilleTarifs::GrilleLettreR;
constexpr auto Zones = GrilleTarifs::GrilleDestinations;

TEST_F(EditeurTarifsTest, EtatAuChargement)
{
  // Before any click, the grid name already reads GrilleLettreR, while GrilleEnCours stays empty.
  EXPECT_EQ(editeur.NomdelaGrille(), "GrilleLettreR");
  EXPECT_FALSE(editeur.GrilleEnCours().has_value());
  EXPECT_FALSE(editeur.BoolSaveTarifs());
  EXPECT_FALSE(editeur.editeur().visible);
  EXPECT_EQ(editeur.infobulleImprimerTarif(), "Imprimer le tarif Lettre rapide");
  EXPECT_EQ(editeur.logosVisibles(),
            (std::array<bool, 7>{true, false, true, false, false, false, true}));
}

TEST_F(EditeurTarifsTest, FiltreDesCaracteresTapes)
{
  struct Cas
  {
    GrilleTarifs grille;
    char32_t caractere;
    bool accepte;
  };
  const Cas cas[] = {
      {R, U',', true},     {R, U' ', false},    {R, U'é', false},    {R, U'€', false},
      {R, U'+', false},    {R, U'\t', false},   {R, U'0', true},     {R, U'9', true},
      {R, U'.', true},     {R, U'-', true},     {R, U'/', true},     {R, U'a', true},
      {R, U'Z', true},     {R, 8, true},        {Zones, U',', true}, {Zones, U' ', true},
      {Zones, U'é', true}, {Zones, U'(', true},
  };
  for (const Cas& c : cas) {
    char32_t code = c.caractere;
    // TxtDateEntry2Keypress takes the character by reference and leaves it non-zero only when
    // accepted. In grid R, space, é, € and + are refused, while the zone grid takes them.
    editeur.TxtDateEntry2Keypress(c.grille, code);
    EXPECT_EQ(code != 0, c.accepte)
        << NomGrille(c.grille) << " U+" << std::hex << static_cast<unsigned>(c.caractere);
  }
}

TEST_F(EditeurTarifsTest, ValidationDUneCellule)
{
  struct Cas
  {
    const char* nom;
    GrilleTarifs grille;
    int ligne;
    int colonne;
    const char* avant;
    std::u32string tape;
    const char* apres;
    bool modifie;
  };
  const Cas cas[] = {
      {"prix 1.25 sur 1,20", R, 1, 1, "1,20", U"1.25", "1,25", true},
      {"prix 1.2 sur 1,20", R, 1, 1, "1,20", U"1.2", "1,20", false},
      {"virgule décimale", R, 1, 1, "1,20", U"1,25", "1,25", true},
      {"3,50 tapé", R, 1, 1, "1,20", U"3,50", "3,50", true},
      {"virgule sur le même prix", R, 1, 1, "1,20", U"1,2", "1,20", false},
      {"prix arrondi", R, 1, 1, "1,20", U"1.235", "1,24", true},
      {"prix illisible", R, 1, 1, "1,20", U"abc", "0,00", true},
      {"0 sur un prix vide", R, 2, 2, "", U"0", "", false},
      {"prix sur une cellule vide", R, 2, 2, "", U"0.5", "0,50", true},
      {"poids 20.7 sur 20", R, 1, 0, "20", U"20.7", "20", false},
      {"poids 250.9", R, 3, 0, "100", U"250.9", "250", true},
      {"poids 0 vide la cellule", R, 1, 0, "20", U"0", "", true},
      {"poids illisible vide la cellule", R, 2, 0, "50", U"x", "", true},
      // What the file's reader would refuse is not taken: the cell keeps its number.
      {"poids négatif refusé", R, 2, 0, "50", U"-2.5", "50", false},
      {"prix négatif refusé", R, 1, 1, "1,20", U"-1", "1,20", false},
      {"prix démesuré refusé", R, 1, 1, "1,20", U"9999999999", "1,20", false},
      {"poids démesuré refusé", R, 1, 0, "20", U"9999999999", "20", false},
      {"zone identique", Zones, 1, 0, "Allemagne", U"Allemagne", "Allemagne", false},
      {"code de zone en capitales", Zones, 1, 1, "B", U" a ", "A", true},
      {"code de zone inconnu refusé", Zones, 1, 1, "B", U"zz", "B", false},
      {"nom libre", Zones, 1, 0, "Allemagne", U"Côte, Nord", "Côte, Nord", true},
      {"zone coupée à dix caractères", Zones, 2, 0, "Réunion", U"Île-de-Franc", "Île-de-Fra", true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The tables are restored and a fresh editor is built without the recording platform, so each
    // case starts from the fixture's cells.
    SetUp();
    EditeurTarifs e(tarifs, destinations, dossier.chemin());
    // Checking the starting text first makes a wrong fixture fail here rather than in the result.
    ASSERT_EQ(e.tableau(c.grille).cellule(c.ligne, c.colonne), c.avant);
    e.CliquerCellule(c.grille, c.ligne, c.colonne);
    ASSERT_TRUE(e.editeur().visible);
    EXPECT_EQ(e.editeur().texte, c.avant);
    // The whole text is selected: the first character typed replaces it.
    for (char32_t caractere : c.tape) {
      e.TaperCaractere(caractere);
    }
    // Character 13, carriage return, commits the field into the cell and closes it.
    e.TaperCaractere(13);
    EXPECT_FALSE(e.editeur().visible);
    EXPECT_EQ(e.tableau(c.grille).cellule(c.ligne, c.colonne), c.apres);
    // The unsaved mark follows a real change of the stored text only. For example, "1.2" reads as
    // 1,20, the cell keeps "1,20", and nothing is marked.
    EXPECT_EQ(e.BoolSaveTarifs(), c.modifie);
  }
}

// The zone grid takes only the codes the computation knows, and says which; a refused cell
// keeps its code, marks nothing, and the refusal goes with the next commit.
TEST_F(EditeurTarifsTest, CodesDeZoneConnusSeulement)
{
  const struct
  {
    int colonne;
    std::u32string tape;
    // attendu is the stored text when the code is taken.
    const char* attendu; // nullptr: refused
  } cas[] = {
      {1, U"C", "C"},     {1, U"om2", "OM2"}, {1, U"@", "@"},       {1, U"?", "?"},
      {1, U"", ""},       {1, U"D", nullptr}, {1, U"zz", nullptr},  {1, U"A1", nullptr},
      {2, U"b", "B"},     {2, U"OM1", "OM1"}, {2, U"C", nullptr},   {2, U"LS", nullptr},
      {3, U"lb2", "LB2"}, {3, U"", ""},       {3, U"LB3", nullptr}, {4, U"LS", "LS"},
      {4, U"lsa", "LSA"}, {4, U"LSB", "LSB"}, {4, U"LSO", "LSO"},   {4, U"LSC", nullptr},
      {4, U"A", nullptr}, {0, U" ", nullptr},
  };
  for (const auto& c : cas) {
    // The trace narrows each char32_t to char, which keeps the ASCII codes of these cases
    // readable.
    SCOPED_TRACE(std::to_string(c.colonne) + " " + std::string(c.tape.begin(), c.tape.end()));
    SetUp();
    // The cell starts as "?", so a refused entry shows up as "?" kept.
    destinations.GrilleDestinations.fixerCellule(1, c.colonne, "?");
    EditeurTarifs e(tarifs, destinations, dossier.chemin());
    e.CliquerCellule(Zones, 1, c.colonne);
    // Sets the field's whole text the way the window would, with a caret and a selection length of
    // zero.
    e.ModifierTexteEditeur(std::string(c.tape.begin(), c.tape.end()), 0, 0);
    e.TaperCaractere(13);
    if (c.attendu != nullptr) {
      EXPECT_EQ(e.tableau(Zones).cellule(1, c.colonne), c.attendu);
      EXPECT_FALSE(e.refus().has_value());
    } else {
      // Column 1 takes C, OM2, @, ? and empty but not D. Column 2 takes B and OM1 but not C.
      // Column 3 refuses LB3, and column 4 refuses LSC. In column 0, a lone space is refused.
      EXPECT_EQ(e.tableau(Zones).cellule(1, c.colonne), "?");
      EXPECT_FALSE(e.BoolSaveTarifs());
      ASSERT_TRUE(e.refus().has_value());
      // The refusal records the row and column of the cell it kept.
      EXPECT_EQ(e.refus()->ligne, 1);
      EXPECT_EQ(e.refus()->colonne, c.colonne);
    }
  }

  // The message names the codes there are, the zone letters from the tables' columns.
  SetUp();
  destinations.GrilleDestinations.fixerCellule(1, 2, "");
  editeur.CliquerCellule(Zones, 1, 2);
  taper(U"zz");
  editeur.TaperCaractere(13);
  ASSERT_TRUE(editeur.refus().has_value());
  // numero is 1 for this first refusal after SetUp.
  EXPECT_EQ(editeur.refus()->numero, 1);
  EXPECT_EQ(editeur.refus()->message,
            "« zz » n'est pas un code de zone Lettre. Codes possibles : A, B (zones), @ (tarif de "
            "la France métropolitaine), ? (pas de lettre), OM1, OM2 (outre-mer) ou vide (zone A).");
  // The refused cell stays empty, as it was before typing.
  EXPECT_EQ(cellule(Zones, 1, 2), "");
  // The next commit, good, clears it.
  editeur.CliquerCellule(Zones, 1, 2);
  taper(U"A");
  editeur.TaperCaractere(13);
  EXPECT_FALSE(editeur.refus().has_value());
  EXPECT_EQ(cellule(Zones, 1, 2), "A");
}

// Escape gives the edit up: the cell, the tables and the unsaved mark as they were, in the
// tariff grids as in the zone grid; what commits an open edit then finds none.
TEST_F(EditeurTarifsTest, EchapAnnuleLaSaisie)
{
  // Both kinds of grid are checked, since prices and zone codes are committed by different rules.
  for (const GrilleTarifs grille : {R, Zones}) {
    SCOPED_TRACE(std::string(NomGrille(grille)));
    SetUp();
    EditeurTarifs e(tarifs, destinations, dossier.chemin());
    const std::string avant = e.tableau(grille).cellule(1, 1);
    e.CliquerCellule(grille, 1, 1);
    for (char32_t c : std::u32string(U"9.99")) {
      e.TaperCaractere(c);
    }
    // AnnulerEdition reports whether there was an open edit to give up.
    EXPECT_TRUE(e.AnnulerEdition());
    EXPECT_FALSE(e.editeur().visible);
    EXPECT_EQ(e.editeur().texte, avant);
    // A change of inner tab, or of grid cell, commits nothing any more.
    e.ChangerOngletTarifs(5);
    // This click opens a new edit on (2, 1), which the next AnnulerEdition cancels; the one after
    // it finds none and returns false.
    e.CliquerCellule(grille, 2, 1);
    EXPECT_EQ(e.tableau(grille).cellule(1, 1), avant);
    EXPECT_FALSE(e.BoolSaveTarifs());
    EXPECT_TRUE(e.AnnulerEdition());
    EXPECT_FALSE(e.AnnulerEdition());
  }
}

// A saved zone counts at once: the lists are built again from the table, the one who follows
// them is told with the lists as they were, and the status line says the save was done.
TEST_F(EditeurTarifsTest, ZoneEnregistreeUtiliseeSansRedemarrer)
{
  // ListesDeLaGrille builds the combo lists from the table. Here, Allemagne with code B is the
  // only international entry.
  destinations.ListesDeLaGrille();
  ASSERT_EQ(destinations.ComboInternational.size(), 1u);
  EXPECT_EQ(destinations.ComboInternational[0].CodeColis, "B");
  std::vector<std::string> suivis;
  // The follower receives the Destinations as they were before the rebuild and records their first
  // international code.
  editeur.definirSuiviDestinations([&](const Destinations& avant) {
    suivis.push_back(avant.ComboInternational.at(0).CodeColis);
  });
  editeur.CliquerCellule(Zones, 1, 1);
  taper(U"C");
  editeur.TaperCaractere(13);
  // A commit alone leaves the lists as they were; only SauverLesTarifs rebuilds them.
  EXPECT_EQ(destinations.ComboInternational[0].CodeColis, "B"); // not before the save
  EXPECT_EQ(editeur.MessageEtat(), "");
  ASSERT_TRUE(editeur.SauverLesTarifs().ok());
  EXPECT_EQ(destinations.ComboInternational[0].CodeColis, "C");
  // The follower was called once, with the lists before the save.
  EXPECT_EQ(suivis, std::vector<std::string>{"B"});
  EXPECT_EQ(editeur.MessageEtat(), "Tarifs enregistrés");

  // A family changed by the parcel code moves the destination to the other list.
  editeur.CliquerCellule(Zones, 1, 1);
  taper(U"OM2");
  editeur.TaperCaractere(13);
  ASSERT_TRUE(editeur.SauverLesTarifs().ok());
  // With OM2, Allemagne leaves ComboInternational and ComboDomTom grows to two entries, Allemagne
  // first.
  EXPECT_TRUE(destinations.ComboInternational.empty());
  ASSERT_EQ(destinations.ComboDomTom.size(), 2u);
  EXPECT_EQ(destinations.ComboDomTom[0].Nom, "Allemagne");
}

// The limit of ten characters holds for typing only: a longer name already in the table
// opens whole, comes back unchanged when the cell is left, and can still be shortened.
TEST_F(EditeurTarifsTest, UnNomPlusLongQueLaLimiteResteEntier)
{
  destinations.GrilleDestinations.fixerCellule(2, 0, "Nouvelle-Calédonie");
  editeur.CliquerCellule(Zones, 2, 0);
  EXPECT_EQ(editeur.editeur().texte, "Nouvelle-Calédonie");
  // Lengths are counted in characters: "Nouvelle-Calédonie" is 18, with é counted once.
  EXPECT_EQ(editeur.editeur().longueurSelection, 18);
  // Leaving the cell commits its text unchanged, so nothing is marked.
  editeur.CliquerCellule(Zones, 1, 1);
  EXPECT_EQ(cellule(Zones, 2, 0), "Nouvelle-Calédonie");
  EXPECT_FALSE(editeur.BoolSaveTarifs());

  // The caret put at the end by the window: one more character is refused, backspace works.
  editeur.CliquerCellule(Zones, 2, 0);
  editeur.ModifierTexteEditeur("Nouvelle-Calédonie", 18, 0);
  EXPECT_EQ(editeur.editeur().texte, "Nouvelle-Calédonie");
  // Here the limit is the name's own length of 18, so a nineteenth character is refused.
  editeur.TaperCaractere(U's');
  EXPECT_EQ(editeur.editeur().texte, "Nouvelle-Calédonie");
  // Character 8, backspace, removes the character before the caret.
  editeur.TaperCaractere(8);
  EXPECT_EQ(editeur.editeur().texte, "Nouvelle-Calédoni");
  // A paste may not make it longer than it was.
  editeur.ModifierTexteEditeur("Nouvelle-Calédonie-Sud", 22, 0);
  EXPECT_EQ(editeur.editeur().texte, "Nouvelle-Calédoni");
  editeur.TaperCaractere(13);
  EXPECT_EQ(cellule(Zones, 2, 0), "Nouvelle-Calédoni");
  EXPECT_TRUE(editeur.BoolSaveTarifs());

  // Typed over the whole selection, a new name is held to ten characters.
  editeur.CliquerCellule(Zones, 2, 0);
  // Once the whole selection is replaced, the ten-character limit applies again, so
  // "Wallis-et-Futuna" keeps its first ten characters.
  taper(U"Wallis-et-Futuna");
  editeur.TaperCaractere(13);
  EXPECT_EQ(cellule(Zones, 2, 0), "Wallis-et-");
}

TEST_F(EditeurTarifsTest, EditionDuChamp)
{
  editeur.CliquerCellule(Zones, 1, 0);
  // A click selects the whole text, from 0 over the 9 characters of "Allemagne".
  EXPECT_EQ(editeur.editeur().debutSelection, 0);
  EXPECT_EQ(editeur.editeur().longueurSelection, 9);
  taper(U"Réunion");
  // The first typed character replaced the selection, and the two backspaces remove "on".
  editeur.TaperCaractere(8);
  editeur.TaperCaractere(8);
  EXPECT_EQ(editeur.editeur().texte, "Réuni");
  // The caret moved by the window (mouse, Home…) is where typing goes on.
  editeur.ModifierTexteEditeur("Réuni", 1, 0);
  // With the caret at 1, after "R", the new character goes in before "é".
  editeur.TaperCaractere(U'x');
  EXPECT_EQ(editeur.editeur().texte, "Rxéuni");
  // A pasted text is cut to the limit.
  editeur.ModifierTexteEditeur("0123456789ABC", 13, 0);
  EXPECT_EQ(editeur.editeur().texte, "0123456789");
  // The 13 pasted characters are cut to the first 10, and the caret is put at their end.
  EXPECT_EQ(editeur.editeur().debutSelection, 10);
  editeur.TaperCaractere(U'Z');
  EXPECT_EQ(editeur.editeur().texte, "0123456789");
}

TEST_F(EditeurTarifsTest, ClicSurLEnteteNOuvreRien)
{
  // Row 0 is the heading row, so clicking it opens no field.
  editeur.CliquerCellule(R, 0, 2);
  EXPECT_FALSE(editeur.editeur().visible);
  EXPECT_FALSE(editeur.GrilleEnCours().has_value());
}

TEST_F(EditeurTarifsTest, ClicOuvreLeChampSurLaCellule)
{
  editeur.CliquerCellule(Zones, 2, 1);
  EXPECT_EQ(editeur.NomdelaGrille(), "GrilleDestinations");
  EXPECT_EQ(editeur.GrilleEnCours(), Zones);
  const EtatEditeur& champ = editeur.editeur();
  EXPECT_TRUE(champ.visible);
  EXPECT_EQ(champ.grille, Zones);
  EXPECT_EQ(champ.ligne, 2);
  EXPECT_EQ(champ.colonne, 1);
  EXPECT_EQ(champ.texte, "OM1");
  // The clicked cell's text "OM1" opens fully selected, over 3 characters.
  EXPECT_EQ(champ.longueurSelection, 3);
}

TEST_F(EditeurTarifsTest, FrappeSurUneGrilleJamaisCliquee)
{
  // The destination grid's current cell is its first data cell; typing on it opens its edit.
  editeur.ChoisirCellule(Zones, 2, 0);
  // ChoisirCellule only moves the current cell. A key then opens the field on it, with that
  // character as the text and the caret after it.
  editeur.GrilleKeypress(Zones, U'M');
  EXPECT_EQ(editeur.NomdelaGrille(), "GrilleDestinations");
  EXPECT_EQ(editeur.editeur().texte, "M");
  EXPECT_EQ(editeur.editeur().debutSelection, 1);
  EXPECT_EQ(editeur.editeur().longueurSelection, 0);
  taper(U"ayotte");
  editeur.TaperCaractere(13);
  EXPECT_EQ(cellule(Zones, 2, 0), "Mayotte");
  // Grid R's cell is untouched by the zone grid's commit.
  EXPECT_EQ(cellule(R, 2, 0), "50");
  EXPECT_TRUE(editeur.BoolSaveTarifs());
}

TEST_F(EditeurTarifsTest, FrappeDUneAutreToucheGardeLeTexte)
{
  struct Cas
  {
    char32_t touche;
    const char* texte;
    int curseur;
  };
  const Cas cas[] = {{U'7', "7", 1}, {U'x', "x", 1},  {U'/', "/", 1},   {U' ', "1,20", 4},
                     {U',', ",", 1}, {13, "1,20", 4}, {U'é', "1,20", 4}};
  for (const Cas& c : cas) {
    EditeurTarifs e(tarifs, destinations, dossier.chemin());
    e.ChoisirCellule(R, 1, 1);
    e.GrilleKeypress(R, c.touche);
    EXPECT_TRUE(e.editeur().visible);
    EXPECT_EQ(e.editeur().texte, c.texte);
    EXPECT_EQ(e.editeur().debutSelection, c.curseur);
    EXPECT_EQ(e.editeur().longueurSelection, 0);
  }
}

TEST_F(EditeurTarifsTest, DeplacementsAuxFleches)
{
  struct Cas
  {
    const char* nom;
    int ligne;
    int colonne;
    int debutSelection; // -1: caret after the text
    ToucheEditeur touche;
    bool deplace;
    int ligneApres;
    int colonneApres;
  };
  using T = ToucheEditeur;
  // Up and Down move between rows 1 and 3 only. Left moves only with the caret at 0 and a column
  // before; Right moves only with the caret at the end and a column after. In an empty cell, 0 is
  // also the end.
  const Cas cas[] = {
      {"haut en ligne 1", 1, 1, 0, T::Haut, false, 1, 1},
      {"haut", 2, 1, 0, T::Haut, true, 1, 1},
      {"bas en dernière ligne", 3, 1, 0, T::Bas, false, 3, 1},
      {"bas", 2, 1, 0, T::Bas, true, 3, 1},
      {"gauche en colonne 0", 2, 0, 0, T::Gauche, false, 2, 0},
      {"gauche curseur dans le texte", 2, 3, 1, T::Gauche, false, 2, 3},
      {"gauche curseur au début", 2, 2, 0, T::Gauche, true, 2, 1},
      {"droite en dernière colonne", 2, 3, -1, T::Droite, false, 2, 3},
      {"droite curseur dans le texte", 1, 1, 2, T::Droite, false, 1, 1},
      {"droite curseur au bout", 1, 2, -1, T::Droite, true, 1, 3},
      {"droite sur une cellule vide", 2, 2, 0, T::Droite, true, 2, 3},
      {"autre touche", 2, 2, 0, T::Autre, false, 2, 2},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    EditeurTarifs e(tarifs, destinations, dossier.chemin());
    e.CliquerCellule(R, c.ligne, c.colonne);
    const std::string texte = e.editeur().texte;
    const int fin = static_cast<int>(texte.size());
    // A debutSelection of -1 puts the caret at the text's length.
    e.ModifierTexteEditeur(texte, c.debutSelection < 0 ? fin : c.debutSelection, 0);
    EXPECT_EQ(e.AppuyerTouche(c.touche), c.deplace);
    EXPECT_EQ(e.celluleCourante(R), (EditeurTarifs::Cellule{c.ligneApres, c.colonneApres}));
    EXPECT_TRUE(e.editeur().visible);
    EXPECT_EQ(e.editeur().ligne, c.ligneApres);
    EXPECT_EQ(e.editeur().colonne, c.colonneApres);
  }
}

TEST_F(EditeurTarifsTest, UnDeplacementValideLaSaisie)
{
  editeur.CliquerCellule(R, 1, 1);
  taper(U"9.9");
  editeur.ModifierTexteEditeur("9.9", 0, 0);
  // A move commits "9.9" as "9,90", then opens the field on (2, 1) with its "2,40" fully selected
  // over 4 characters.
  EXPECT_TRUE(editeur.AppuyerTouche(ToucheEditeur::Bas));
  EXPECT_EQ(cellule(R, 1, 1), "9,90");
  EXPECT_EQ(editeur.editeur().texte, "2,40");
  EXPECT_EQ(editeur.editeur().longueurSelection, 4);
  EXPECT_TRUE(editeur.BoolSaveTarifs());
}

// Each action must commit the open "5" on (1, 2) as "5,00", including a click on the heading and a
// key typed on the other grid.
TEST_F(EditeurTarifsTest, CeQuiValideUneSaisieOuverte)
{
  struct Cas
  {
    const char* nom;
    std::function<void(EditeurTarifs&)> action;
  };
  const Cas cas[] = {
      {"changement d'onglet intérieur", [](EditeurTarifs& e) { e.ChangerOngletTarifs(3); }},
      {"clic sur une autre cellule", [](EditeurTarifs& e) { e.CliquerCellule(R, 3, 3); }},
      {"clic sur l'entête", [](EditeurTarifs& e) { e.CliquerCellule(R, 0, 1); }},
      {"la grille quitte sa cellule", [](EditeurTarifs& e) { e.ChoisirCellule(R, 2, 2); }},
      {"validation directe", [](EditeurTarifs& e) { e.GrilleSaveEdits(); }},
      {"frappe sur une autre grille", [](EditeurTarifs& e) { e.GrilleKeypress(Zones, U'x'); }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    SetUp();
    EditeurTarifs e(tarifs, destinations, dossier.chemin());
    e.CliquerCellule(R, 1, 2);
    e.TaperCaractere(U'5');
    c.action(e);
    EXPECT_EQ(e.tableau(R).cellule(1, 2), "5,00");
    EXPECT_TRUE(e.BoolSaveTarifs());
  }
}

TEST_F(EditeurTarifsTest, OngletsInterieurs)
{
  struct Cas
  {
    int onglet;
    const char* infobulle;
    std::array<bool, 7> logos;
  };
  const Cas cas[] = {
      {1, "Imprimer le tarif Lettre économique", {true, false, false, true, false, true, false}},
      {2, "Imprimer le tarif Lettre verte", {true, false, false, false, true, false, false}},
      {3, "Imprimer le tarif Colis rapide", {false, true, true, false, false, false, false}},
      {4, "Imprimer le tarif Colis économique", {false, true, false, true, false, false, false}},
      {5, "Imprimer les zones de destination", {false, false, false, false, false, false, false}},
      {0, "Imprimer le tarif Lettre rapide", {true, false, true, false, false, false, true}},
  };
  int clics = 0;
  for (const Cas& c : cas) {
    editeur.ChangerOngletTarifs(c.onglet);
    // Each change of inner tab plays one sound on the platform, which counts them.
    EXPECT_EQ(plateforme.sons, ++clics);
    EXPECT_EQ(editeur.ongletCourant(), c.onglet);
    EXPECT_EQ(editeur.infobulleImprimerTarif(), c.infobulle);
    EXPECT_EQ(editeur.logosVisibles(), c.logos);
  }
  // Tab 6 is outside tabs 0 to 5, and the current tab falls back to 0.
  editeur.ChangerOngletTarifs(6);
  EXPECT_EQ(editeur.ongletCourant(), 0);
}

TEST_F(EditeurTarifsTest, SauvegardeConfirmee)
{
  editeur.CliquerCellule(R, 1, 1);
  taper(U"1.25");
  editeur.TaperCaractere(13);
  ASSERT_TRUE(editeur.BoolSaveTarifs());

  std::vector<QuestionOuiNon> questions;
  // repondre builds a callback that records each question and gives the chosen answer.
  auto repondre = [&](bool oui) {
    return [&, oui](const QuestionOuiNon& q) {
      questions.push_back(q);
      return oui;
    };
  };

  // No: nothing written, the changes still unsaved.
  EXPECT_TRUE(editeur.BoutonSauveTarifs(repondre(false)).ok());
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].texte,
            "Attention : les tarifs vont être modifiés par vos saisies. Confirmez ?");
  EXPECT_EQ(questions[0].titre, "Sauvegarde des tarifs");
  EXPECT_EQ(questions[0].icone, QuestionOuiNon::Icone::Question);
  // The sound counter shows one sound for this first save.
  EXPECT_EQ(plateforme.sons, 1);
  EXPECT_TRUE(editeur.BoolSaveTarifs());
  EXPECT_TRUE(std::filesystem::is_empty(dossier.chemin()));

  // Yes: the six files, the mark cleared.
  EXPECT_TRUE(editeur.BoutonSauveTarifs(repondre(true)).ok());
  EXPECT_FALSE(editeur.BoolSaveTarifs());
  // Each file named by FichiersDonnees must now be in the data folder.
  for (const std::string_view fichier : FichiersDonnees) {
    EXPECT_TRUE(std::filesystem::exists(dossier / fichier)) << fichier;
  }
  // A row is tab-separated and ends with CRLF; the 20 g row carries the committed 1,25.
  EXPECT_NE(lireFichier(dossier / "lrapide.txt").find("20\t1,25\t1,80\t2,10\r\n"),
            std::string::npos);
}

TEST_F(EditeurTarifsTest, LeBoutonValideLaSaisieOuverteAvantDeDemander)
{
  editeur.CliquerCellule(Zones, 1, 4);
  taper(U"LS");
  bool editionFermeeAvantQuestion = false;
  EXPECT_TRUE(editeur
                  .BoutonSauveTarifs([&](const QuestionOuiNon&) {
                    // This is checked inside the callback, so the open edit must already be
                    // committed and closed when the question is asked.
                    editionFermeeAvantQuestion = !editeur.editeur().visible;
                    return true;
                  })
                  .ok());
  EXPECT_TRUE(editionFermeeAvantQuestion);
  // The committed "LS" lands in the fifth field of Allemagne's row, after two empty ones.
  EXPECT_NE(lireFichier(dossier / "Destinations.txt").find("Allemagne\tB\t\t\tLS\r\n"),
            std::string::npos);
}

TEST_F(EditeurTarifsTest, SauvegardeQuiEchoue)
{
  // The data folder is a plain file: nothing can be written into it.
  const auto fichier = dossier.ecrire("pas-un-dossier", "x");
  EditeurTarifs e(tarifs, destinations, fichier, plateforme);
  e.CliquerCellule(R, 1, 1);
  e.TaperCaractere(U'2');
  // GrilleSaveEdits commits the typed "2" as "2,00" and sets the unsaved mark.
  e.GrilleSaveEdits();
  const Statut statut = e.BoutonSauveTarifs([](const QuestionOuiNon&) { return true; });
  EXPECT_FALSE(statut.ok());
  EXPECT_FALSE(statut.erreur().message.empty());
  // After a failed write, the mark stays set and the cell keeps its text, so the changes are not
  // lost.
  EXPECT_TRUE(e.BoolSaveTarifs());
  EXPECT_EQ(e.tableau(R).cellule(1, 1), "2,00");
}

TEST_F(EditeurTarifsTest, QuestionALaFermeture)
{
  int questions = 0;
  auto non = [&](const QuestionOuiNon& q) {
    ++questions;
    EXPECT_EQ(q.texte, "Vous avez modifié les tarifs postaux sans les sauvegarder.\n\n"
                       "Souhaitez-vous les sauvegarder maintenant ?");
    EXPECT_EQ(q.titre, "Sauvegarde des tarifs");
    EXPECT_EQ(q.icone, QuestionOuiNon::Icone::Information);
    return false;
  };

  // No change: no question.
  EXPECT_TRUE(editeur.QuestionFermeture(non).ok());
  EXPECT_EQ(questions, 0);

  // An edit still open does not count as a change.
  editeur.CliquerCellule(R, 1, 1);
  taper(U"3");
  EXPECT_TRUE(editeur.QuestionFermeture(non).ok());
  EXPECT_EQ(questions, 0);

  // A change: asked; No writes nothing.
  editeur.GrilleSaveEdits();
  EXPECT_TRUE(editeur.QuestionFermeture(non).ok());
  EXPECT_EQ(questions, 1);
  EXPECT_TRUE(std::filesystem::is_empty(dossier.chemin()));

  // Yes writes the six files.
  EXPECT_TRUE(editeur.QuestionFermeture([](const QuestionOuiNon&) { return true; }).ok());
  EXPECT_TRUE(std::filesystem::exists(dossier / "ceco.txt"));
  EXPECT_FALSE(editeur.BoolSaveTarifs());
}

TEST_F(EditeurTarifsTest, TableauReduitSousLaSaisie)
{
  // The destination table read again, shorter, while its field was open over row 2.
  editeur.CliquerCellule(Zones, 2, 0);
  taper(U"X");
  // The table loses row 2 under the open field.
  destinations.GrilleDestinations.redimensionner(2, 5);
  editeur.GrilleSaveEdits();
  EXPECT_FALSE(editeur.editeur().visible);
  EXPECT_EQ(destinations.GrilleDestinations.lignes(), 2);
  EXPECT_FALSE(editeur.BoolSaveTarifs());
  // The commit drops the edit without marking anything, and the current cell falls back to row 1,
  // the last row left.
  EXPECT_EQ(editeur.celluleCourante(Zones), (EditeurTarifs::Cellule{1, 0}));
}

TEST(EditeurTarifsNoms, NomsDesGrilles)
{
  // Each grid index from 0 to NombreGrillesTarifs - 1 must survive a round trip through NomGrille
  // and GrilleDuNom.
  for (int i = 0; i < NombreGrillesTarifs; ++i) {
    const auto grille = static_cast<GrilleTarifs>(i);
    EXPECT_EQ(GrilleDuNom(NomGrille(grille)), grille);
  }
  EXPECT_EQ(NomGrille(GrilleTarifs::GrilleColisE), "GrilleColisE");
  // A name matching no grid gives an empty optional.
  EXPECT_FALSE(GrilleDuNom("GrilleTimbres").has_value());
}

} // namespace
} // namespace oblitrix
