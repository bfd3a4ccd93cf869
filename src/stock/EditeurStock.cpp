// SPDX-License-Identifier: GPL-3.0-or-later
#include "stock/EditeurStock.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/FormeSansAccents.h"
#include "base/Nombres.h"
#include "stock/BornesTimbre.h"
#include "stock/StockTimbres.h"
#include "tariffs/CodesPermanents.h"

namespace oblitrix {

namespace {

std::string sansBlancsAutour(std::string_view texte)
{
  const std::size_t debut = texte.find_first_not_of(" \t");
  if (debut == std::string_view::npos) {
    return {};
  }
  return std::string(texte.substr(debut, texte.find_last_not_of(" \t") + 1 - debut));
}

bool chiffres(std::string_view texte)
{
  return std::all_of(texte.begin(), texte.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "99 999": a whole number as the messages write it.
std::string avecMilliers(std::int64_t nombre)
{
  std::string texte = std::to_string(nombre);
  for (int i = static_cast<int>(texte.size()) - 3; i > 0; i -= 3) {
    texte.insert(static_cast<std::size_t>(i), " ");
  }
  return texte;
}

Resultat<std::string> valeurCommise(int colonne, const std::string& texte)
{
  // Digits, then at most two decimals after a comma or a point: nothing else is an amount.
  const std::size_t separateur = texte.find_first_of(",.");
  const std::string entier = texte.substr(0, separateur);
  const std::string decimales =
      separateur == std::string::npos ? std::string() : texte.substr(separateur + 1);
  const bool montant = chiffres(entier) && chiffres(decimales) && decimales.size() <= 2 &&
                       entier.size() + decimales.size() > 0 && entier.size() <= 6;
  const double valeur = montant ? ValeurNumerique(entier + "." + decimales) : -1;
  if (montant && valeur == 0) {
    return std::string();
  }
  if (!montant || valeur < BornesTimbre::ValeurMinimum || valeur > BornesTimbre::ValeurMaximum) {
    return Erreur{
        "« " + texte + " » n'est pas une valeur de timbre en " +
            (colonne == StockTimbres::ColonneEuros ? "euros" : "francs") +
            " : écrivez un montant de " + FormatDeuxDecimales(BornesTimbre::ValeurMinimum) + " à " +
            FormatDeuxDecimales(BornesTimbre::ValeurMaximum) + ", avec au plus deux décimales.",
        "Stock de timbres"};
  }
  return FormatDeuxDecimales(valeur);
}

Resultat<std::string> quantiteCommise(const std::string& texte)
{
  const bool entier = !texte.empty() && chiffres(texte) && texte.size() <= 9;
  const double quantite = entier ? ValeurNumerique(texte) : -1;
  if (!entier || quantite > static_cast<double>(BornesTimbre::QuantiteMaximum)) {
    return Erreur{"« " + texte + " » n'est pas une quantité : écrivez un nombre entier de 0 à " +
                      avecMilliers(BornesTimbre::QuantiteMaximum) + ".",
                  "Stock de timbres"};
  }
  return quantite == 0 ? std::string() : TexteDecimal(quantite);
}

// "a, b ou c".
std::string enumeration(const std::vector<std::string_view>& libelles)
{
  std::string texte;
  for (std::size_t i = 0; i < libelles.size(); ++i) {
    texte += (i == 0 ? "" : i + 1 == libelles.size() ? " ou " : ", ") + std::string(libelles[i]);
  }
  return texte;
}

} // namespace

Resultat<std::string> LibelleComplete(std::string_view texte)
{
  const std::string saisi = sansBlancsAutour(texte);
  if (saisi.empty()) {
    return std::string();
  }
  std::vector<std::string_view> tous;
  for (const CodePermanent& c : CodesPermanents()) {
    if (c.libelle == saisi) {
      return std::string(c.libelle);
    }
    tous.push_back(c.libelle);
  }
  const std::string forme = FormeSansAccents(saisi);
  std::vector<std::string_view> commencent;
  for (std::string_view libelle : tous) {
    const std::string formeLibelle = FormeSansAccents(libelle);
    if (formeLibelle == forme) {
      return std::string(libelle); // the whole label, in another case or without its accents
    }
    if (formeLibelle.compare(0, forme.size(), forme) == 0) {
      commencent.push_back(libelle);
    }
  }
  if (commencent.size() == 1) {
    return std::string(commencent.front());
  }
  if (commencent.empty()) {
    return Erreur{"« " + saisi + " » n'est pas une valeur permanente : choisissez " +
                      enumeration(tous) + ".",
                  "Stock de timbres"};
  }
  return Erreur{"« " + saisi + " » peut être " + enumeration(commencent) +
                    " : tapez la suite ou choisissez dans la liste.",
                "Stock de timbres"};
}

Resultat<std::string> TexteCommis(int colonne, std::string_view texte)
{
  const std::string saisi = sansBlancsAutour(texte);
  if (colonne == StockTimbres::ColonnePermanente) {
    return LibelleComplete(saisi);
  }
  if (saisi.empty()) {
    return std::string();
  }
  if (colonne == StockTimbres::ColonneQuantite) {
    return quantiteCommise(saisi);
  }
  return valeurCommise(colonne, saisi);
}

bool CaractereAccepte(char c)
{
  // The comma too: the grid shows every amount with one, and the commit reads it as a point.
  return c == '\b' || c == '-' || c == '.' || c == ',' || c == '/' || (c >= '0' && c <= '9') ||
         (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

EditeurStock::EditeurStock(StockTimbres& stock, const Tarifs& tarifs)
    : stock_(stock), tarifs_(tarifs)
{
}

void EditeurStock::Cliquer(int ligne, int colonne)
{
  ChangerCellule(ligne, colonne);
  ouvrir();
}

void EditeurStock::ChangerCellule(int ligne, int colonne)
{
  GrilleTimbresSaveEdits();
  ligne_ = std::clamp(ligne, 0, StockTimbres::NombreLignes);
  colonne_ = std::clamp(colonne, 0, StockTimbres::NombreColonnes - 1);
}

void EditeurStock::ouvrir()
{
  if (ligne_ < 1) {
    return;
  }
  if (colonne_ == StockTimbres::ColonnePermanente) {
    texteListe_ = stock_.cellule(ligne_, colonne_);
    edition_ = EditionStock::Liste;
    toutSelectionne_ = true;
    focus_ = "ComboDataEntry";
    return;
  }
  ouvrirTexte(stock_.cellule(ligne_, colonne_), true);
}

void EditeurStock::ouvrirTexte(std::string texte, bool toutSelectionne)
{
  texte_ = std::move(texte);
  // The field holds at most TailleMaximum characters, counted as characters, not bytes.
  int caracteres = 0;
  for (std::size_t i = 0; i < texte_.size(); ++i) {
    if ((static_cast<unsigned char>(texte_[i]) & 0xC0) != 0x80 && ++caracteres > TailleMaximum) {
      texte_.resize(i);
      break;
    }
  }
  edition_ = EditionStock::Texte;
  toutSelectionne_ = toutSelectionne;
  focus_ = "TxtDataEntry";
}

void EditeurStock::ToucheGrille(char caractere)
{
  if (ligne_ < 1) {
    return;
  }
  if (caractere != '\b' && CaractereAccepte(caractere)) {
    ouvrirTexte(std::string(1, caractere), false);
  } else {
    ouvrirTexte(stock_.cellule(ligne_, colonne_), false);
  }
}

bool EditeurStock::ToucheTexte(char caractere)
{
  if (caractere == '\r') {
    GrilleTimbresSaveEdits();
    return false;
  }
  return CaractereAccepte(caractere);
}

bool EditeurStock::ToucheFleche(Fleche fleche, int positionCurseur)
{
  if (edition_ != EditionStock::Texte) {
    return false;
  }
  int ligne = ligne_;
  int colonne = colonne_;
  switch (fleche) {
  case Fleche::Haut:
    if (ligne_ <= 1) {
      return false;
    }
    --ligne;
    break;
  case Fleche::Bas:
    if (ligne_ >= StockTimbres::NombreLignes) {
      return false;
    }
    ++ligne;
    break;
  case Fleche::Gauche:
    if (colonne_ <= 0 || positionCurseur > 0) {
      return false;
    }
    --colonne;
    break;
  case Fleche::Droite:
    if (colonne_ >= StockTimbres::NombreColonnes - 1 ||
        positionCurseur < static_cast<int>(texte_.size())) {
      return false;
    }
    ++colonne;
    break;
  }
  ChangerCellule(ligne, colonne);
  ouvrir();
  return true;
}

bool EditeurStock::GrilleTimbresSaveEdits()
{
  if (edition_ == EditionStock::Fermee) {
    return false;
  }
  const std::string& saisi = edition_ == EditionStock::Texte ? texte_ : texteListe_;
  Resultat<std::string> commis = TexteCommis(colonne_, saisi);
  edition_ = EditionStock::Fermee;
  toutSelectionne_ = false;
  focus_ = "GrilleTimbres";
  refus_.reset();
  if (!commis) {
    refus_ = RefusSaisie{++nombreRefus_, ligne_, colonne_, saisi, commis.erreur().message};
    texte_ = stock_.cellule(ligne_, colonne_);
    texteListe_ = texte_;
    return true;
  }
  std::string texte = std::move(*commis);
  if (colonne_ == StockTimbres::ColonnePermanente) {
    // A label gives the row its current euro value; the franc cell and the quantity stay.
    const std::string code = CodeDuLibelle(texte);
    if (!code.empty()) {
      stock_.definirCellule(ligne_, StockTimbres::ColonneEuros,
                            FormatDeuxDecimales(ValeurDuCode(code, tarifs_, avertissements_)));
    }
  } else if (!texte.empty() && colonne_ == StockTimbres::ColonneEuros) {
    stock_.definirCellule(ligne_, StockTimbres::ColonneFrancs, {});
  } else if (!texte.empty() && colonne_ == StockTimbres::ColonneFrancs) {
    stock_.definirCellule(ligne_, StockTimbres::ColonneEuros, {});
  }
  stock_.definirCellule(ligne_, colonne_, std::move(texte));
  stock_.Calculertotal();
  return true;
}

bool EditeurStock::AnnulerEdition()
{
  if (edition_ == EditionStock::Fermee) {
    return false;
  }
  edition_ = EditionStock::Fermee;
  toutSelectionne_ = false;
  focus_ = "GrilleTimbres";
  refus_.reset();
  texte_ = stock_.cellule(ligne_, colonne_);
  texteListe_ = texte_;
  return true;
}

void EditeurStock::Trier(int colonne)
{
  if (colonne < 0 || colonne >= StockTimbres::NombreColonnes) {
    return;
  }
  // A row's "À garder" mark goes with it.
  std::vector<std::pair<StockTimbres::Ligne, bool>> lignes;
  for (int r = 1; r <= StockTimbres::NombreLignes; ++r) {
    lignes.emplace_back(stock_.ligne(r), stock_.aGarder(r));
  }
  const auto c = static_cast<std::size_t>(colonne);
  std::stable_sort(lignes.begin(), lignes.end(), [c](const auto& a, const auto& b) {
    return ValeurNumerique(a.first[c]) > ValeurNumerique(b.first[c]);
  });
  for (int r = 1; r <= StockTimbres::NombreLignes; ++r) {
    auto& [ligne, garder] = lignes[static_cast<std::size_t>(r - 1)];
    stock_.definirLigne(r, std::move(ligne));
    stock_.marquerAGarder(r, garder);
  }
}

} // namespace oblitrix
