// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/RapportsImprimes.h"

#include "base/Nombres.h"
#include "solver/DescriptionEnvoi.h"
#include "solver/DetailSoluce.h"
#include "solver/Solveur.h"
#include "stock/StockTimbres.h"
#include "tariffs/Affranchissement.h"
#include "tariffs/CodesPermanents.h"
#include "tariffs/TableauTarifs.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace oblitrix {

namespace {

// Shared as the box title by the stock, solution and tariff prompts.
constexpr const char* TitreBoiteImpression = "Impression";

// The grid's widths over its usual ones: a column the grid does not give keeps the usual one.
std::vector<double> completer(std::vector<double> largeurs, const std::vector<double>& usuelles)
{
  // Keeps the grid's widths for the columns it gives, then the usual width for the rest, and
  // always returns as many widths as usual ones. Grid {1200, 0} over usual {900, 900, 900, 1800,
  // 0} gives {1200, 0, 900, 1800, 0}. A longer grid is cut to the usual count.
  const std::size_t donnees = std::min(largeurs.size(), usuelles.size());
  largeurs.resize(usuelles.size());
  for (std::size_t c = donnees; c < usuelles.size(); ++c) {
    largeurs[c] = usuelles[c];
  }
  return largeurs;
}

// An amount cell with two decimals, however it was written ("3,5", "3.50"); empty stays empty.
std::string montant(const std::string& cellule)
{
  return cellule.empty() ? std::string() : FormatDeuxDecimales(ValeurNumerique(cellule));
}

} // namespace

DescriptionSolution DecrireSolution(const Affranchissement& a, const Solveur& solveur)
{
  const EnvoiJournal envoi = DescriptionEnvoi(a);
  DescriptionSolution description;
  // France always reads "France métropolitaine". Elsewhere the item's own destination is used, or,
  // when that is empty, "Outre-Mer" or "International" by country.
  const std::string destination =
      a.objet().pays == Pays::France ? "France métropolitaine"
      : envoi.destination.empty()
          ? std::string(a.objet().pays == Pays::OutreMer ? "Outre-Mer" : "International")
          : envoi.destination;
  description.envoi = envoi.format + ", " + destination + ", " + envoi.service + ", " +
                      TexteDecimal(envoi.poids) + " g";
  description.prix = a.Prix();
  const ZoneSolution& zone = a.zone();
  // Total and surplus are filled only when the solver holds a detail. The surplus is the total
  // minus the price, kept only when it is above zero at two decimals: 4,60 − 4,57 gives "0,03",
  // while an exact match leaves it empty.
  if (!solveur.detail().vide()) {
    description.total = zone.Libelsoluce[1].texte;
    const double surplus = ValeurNumerique(description.total) - ValeurNumerique(a.Prix());
    if (ValeurDeuxDecimales(surplus) > 0) {
      description.surplus = FormatDeuxDecimales(surplus);
    }
  }
  return description;
}

TableauImprimable TableauDuStock(const StockTimbres& stock, std::vector<double> largeurs)
{
  TableauImprimable tableau;
  // The fifth column's usual width is 0, so it stays hidden unless the grid gives it a width; each
  // row fills it with an empty cell.
  tableau.largeurs = completer(std::move(largeurs), {900, 900, 900, 1800, 0});
  tableau.alignements = {Alignement::Droite, Alignement::Droite, Alignement::Droite,
                         Alignement::Gauche};
  double timbres = 0;
  // Runs to NombreLignes inclusive: the heading row plus NombreLignes stock rows. Heading cells
  // are copied as they stand; other rows' amounts get two decimals.
  for (int r = 0; r <= StockTimbres::NombreLignes; ++r) {
    const bool entete = r == 0;
    tableau.lignes.push_back(
        {entete ? stock.cellule(r, 0) : montant(stock.cellule(r, StockTimbres::ColonneEuros)),
         entete ? stock.cellule(r, 1) : montant(stock.cellule(r, StockTimbres::ColonneFrancs)),
         stock.cellule(r, StockTimbres::ColonneQuantite),
         // The stamp's colour helps find it in the drawer.
         entete ? stock.cellule(r, StockTimbres::ColonnePermanente)
                : LibelleAffiche(stock.cellule(r, StockTimbres::ColonnePermanente)),
         ""});
    if (!entete) {
      // The quantities are rounded before they are summed. Only a sum above 1 takes the plural, so
      // 0 and 1 print "timbre".
      timbres += ArrondiPair(ValeurNumerique(stock.cellule(r, StockTimbres::ColonneQuantite)));
    }
  }
  // The totals are computed on a copy, since the stock is only read here.
  StockTimbres compte = stock;
  compte.Calculertotal();
  tableau.apres.push_back("Valeur du stock : " + compte.TotalEuros() + " € (" +
                          compte.TotalFrancs() + " F), " + TexteDecimal(timbres) +
                          (timbres > 1 ? " timbres" : " timbre"));
  return tableau;
}

TableauImprimable TableauDeLaSolution(const DetailSoluce& detail,
                                      const DescriptionSolution& description,
                                      std::vector<double> largeurs)
{
  TableauImprimable tableau;
  tableau.largeurs = completer(std::move(largeurs), {700, 700, 700, 800, 0});
  tableau.alignements = {Alignement::Droite, Alignement::Droite, Alignement::Droite,
                         Alignement::Gauche};
  for (int r = 0; r < detail.nombreLignes(); ++r) {
    const bool entete = r == 0;
    tableau.lignes.push_back({entete ? detail.cellule(r, 0) : montant(detail.cellule(r, 0)),
                              entete ? detail.cellule(r, 1) : montant(detail.cellule(r, 1)),
                              detail.cellule(r, 2), detail.cellule(r, 3), ""});
  }
  // Each line above or below the table is added only when its text is filled, so a solution
  // without detail prints neither total nor surplus.
  if (!description.envoi.empty()) {
    tableau.avant.push_back("Envoi : " + description.envoi);
  }
  if (!description.prix.empty()) {
    tableau.avant.push_back("Prix : " + description.prix + " €");
  }
  if (!description.total.empty()) {
    tableau.apres.push_back("Total des timbres : " + description.total + " €");
  }
  if (!description.surplus.empty()) {
    tableau.apres.push_back("Surplus payé : " + description.surplus + " €");
  }
  return tableau;
}

TableauImprimable TableauDesTarifs(const TableauTarifs& tarifs, int ongletTarifs,
                                   std::vector<double> largeurs)
{
  // Tab 5 is the destination table: its name column stands left and its other columns are centred.
  // Tariff tabs right-align every column.
  const bool zones = ongletTarifs == 5;
  // The destination grid shows its name column 2000 twips wide; other columns keep the grids'
  // usual width.
  std::vector<double> usuelles(static_cast<std::size_t>(std::max(0, tarifs.colonnes())), 1000.0);
  if (zones && !usuelles.empty()) {
    usuelles[0] = 2000;
  }
  TableauImprimable tableau;
  tableau.largeurs = completer(std::move(largeurs), usuelles);
  tableau.alignements.assign(usuelles.size(), zones ? Alignement::Centre : Alignement::Droite);
  if (zones && !usuelles.empty()) {
    tableau.alignements[0] = Alignement::Gauche;
  }
  // Rows left empty at the end of a table (its initial size, a longer file read before) are
  // no part of it.
  int derniere = tarifs.lignes() - 1;
  const auto vide = [&tarifs](int r) {
    for (int c = 0; c < tarifs.colonnes(); ++c) {
      if (!tarifs.cellule(r, c).empty()) {
        return false;
      }
    }
    return true;
  };
  while (derniere > 0 && vide(derniere)) {
    --derniere;
  }
  for (int r = 0; r <= derniere; ++r) {
    std::vector<std::string> ligne;
    for (int c = 0; c < tarifs.colonnes(); ++c) {
      ligne.push_back(tarifs.cellule(r, c));
    }
    tableau.lignes.push_back(std::move(ligne));
  }
  return tableau;
}

DemandeImpression DemandeImpressionStock(std::chrono::year_month_day aujourdhui)
{
  // "dd/MM/yyyy" takes 10 characters and the terminator; 5 March 2026 gives "05/03/2026".
  char date[16];
  std::snprintf(date, sizeof date, "%02u/%02u/%04d", static_cast<unsigned>(aujourdhui.day()),
                static_cast<unsigned>(aujourdhui.month()), static_cast<int>(aujourdhui.year()));
  return {"Impression du stock de timbres ?", TitreBoiteImpression,
          std::string("Timbres en stock au ") + date};
}

DemandeImpression DemandeImpressionSolution(std::string_view texteDuPrix)
{
  // A price text of "4,57" gives the title "solution pour 4,57 €".
  return {"Impression de la solution ?", TitreBoiteImpression,
          "solution pour " + std::string(texteDuPrix) + " €"};
}

std::string PrefixeTitreTarif(int ongletTarifs)
{
  static const std::array<const char*, 6> prefixes = {
      "Tarifs Lettre rapide - ", "Tarifs Lettre économique - ", "Tarifs Lettre verte - ",
      "Tarifs Colis rapide - ",  "Tarifs Colis économique - ",  "Zones de destination - "};
  // Outside 0 to 5 the prefix is empty, so a tariff title is then the date alone.
  if (ongletTarifs < 0 || ongletTarifs >= static_cast<int>(prefixes.size())) {
    return {};
  }
  return prefixes[static_cast<std::size_t>(ongletTarifs)];
}

DemandeImpression DemandeImpressionTarif(int ongletTarifs, std::string_view dateTarif)
{
  return {"Impression ?", TitreBoiteImpression,
          PrefixeTitreTarif(ongletTarifs) + std::string(dateTarif)};
}

std::int32_t DerniereLigneStock(const TableauImprimable& stock)
{
  // Counts r down from the last row to 1, so row 0 (the headings) is never tested. Only columns 0
  // to 2 are read, which leaves out the label column. An empty table returns 0.
  for (std::size_t r = stock.nombreLignes(); r-- > 1;) {
    for (std::size_t c = 0; c < 3; ++c) {
      if (!stock.cellule(r, c).empty()) {
        return static_cast<std::int32_t>(r);
      }
    }
  }
  return 0;
}

std::string NomDeFichierPdf(std::string_view titre)
{
  std::string nom;
  for (char caractere : titre) {
    const auto octet = static_cast<unsigned char>(caractere);
    // Folder separators become '-' and control characters become a space: "a/b" gives "a-b".
    if (caractere == '/' || caractere == '\\') {
      nom += '-';
    } else if (octet < 0x20 || octet == 0x7F) {
      nom += ' ';
    } else {
      nom += caractere;
    }
  }
  // No hidden file, no blank edges.
  const auto debut = nom.find_first_not_of(" .");
  const auto fin = nom.find_last_not_of(' ');
  nom = debut == std::string::npos ? std::string() : nom.substr(debut, fin - debut + 1);
  // A title of only dots, spaces or nothing falls back to "Impression.pdf".
  if (nom.empty()) {
    nom = "Impression";
  }
  return nom + ".pdf";
}

} // namespace oblitrix
