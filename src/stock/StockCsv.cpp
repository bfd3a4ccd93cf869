// SPDX-License-Identifier: GPL-3.0-or-later
#include "stock/StockCsv.h"

#include "base/ComparaisonTexte.h"
#include "base/FichierTexte.h"
#include "base/Nombres.h"
#include "stock/BornesTimbre.h"
#include "stock/LecteurCsv.h"
#include "stock/StockTimbres.h"
#include "tariffs/CodesPermanents.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace oblitrix {

namespace {

// This is the export heading, one name per stock column. Exporter writes NomsColonnes[c] above the
// field at the same index c of each row, so both must keep the same order.
constexpr std::array<std::string_view, StockTimbres::NombreColonnes> NomsColonnes = {
    "euros", "francs", "quantite", "valeur_permanente"};

// A spreadsheet runs a cell that starts with one of these as a formula: the export writes such
// a cell after a "'", which spreadsheets show as text, and the import takes that "'" away.
constexpr std::string_view DebutsDeFormule = "=+-@\t\r";

std::string neutraliser(std::string texte)
{
  // Only the first character matters. For example, "=A1" becomes "'=A1" and "-5" becomes "'-5",
  // while "A=1" is left unchanged.
  if (!texte.empty() && DebutsDeFormule.find(texte.front()) != std::string_view::npos) {
    texte.insert(texte.begin(), '\'');
  }
  return texte;
}

std::string_view sansNeutralisation(std::string_view champ)
{
  // This undoes neutraliser only when the "'" is followed by a formula start. So "'=A1" gives
  // "=A1", but "'abc" and a lone "'" are kept as written.
  if (champ.size() >= 2 && champ.front() == '\'' &&
      DebutsDeFormule.find(champ[1]) != std::string_view::npos) {
    champ.remove_prefix(1);
  }
  return champ;
}

std::string_view sansBlancs(std::string_view texte)
{
  // Spreadsheets put no-break spaces around numbers and units.
  constexpr std::array<std::string_view, 4> Blancs = {" ", "\t", "\xC2\xA0", "\xE2\x80\xAF"};
  // The passes repeat until one strips nothing, so a mixed run of plain and multi-byte spaces on
  // either side is removed whatever its order.
  bool retire = true;
  while (retire) {
    retire = false;
    for (const std::string_view blanc : Blancs) {
      if (texte.starts_with(blanc)) {
        texte.remove_prefix(blanc.size());
        retire = true;
      }
      if (texte.ends_with(blanc)) {
        texte.remove_suffix(blanc.size());
        retire = true;
      }
    }
  }
  return texte;
}

struct Nombre
{
  // Vide means nothing was left after trimming. Negatif is set only for a nonzero value with a
  // leading minus. entier turns false when a nonzero digit follows the decimal separator.
  enum Etat { Vide, Valeur, Negatif, Invalide } etat = Vide;
  double valeur = 0.0;
  bool entier = true;
};

// A plain decimal number: digits, at most one "," or "." and digits; a leading minus is told
// apart so that the refusal names it. Nothing else (no exponent, no thousands separator).
Nombre lireNombre(std::string_view texte)
{
  texte = sansBlancs(texte);
  Nombre n;
  if (texte.empty()) {
    return n;
  }
  // Only one leading minus is split off. "--5" leaves "-5", whose "-" makes it Invalide.
  const bool moins = texte.front() == '-';
  std::string_view chiffres = moins ? texte.substr(1) : texte;
  bool separateur = false;
  bool chiffre = false;
  // "12," and ",5" are accepted because each has at least one digit. A lone "," is Invalide, and
  // so is "1,2,3" because of its second separator. "3,00" stays entier, while "3,50" does not.
  for (const char c : chiffres) {
    if (c >= '0' && c <= '9') {
      chiffre = true;
      if (separateur && c != '0') {
        n.entier = false;
      }
    } else if ((c == ',' || c == '.') && !separateur) {
      separateur = true;
    } else {
      n.etat = Nombre::Invalide;
      return n;
    }
  }
  if (!chiffre) {
    n.etat = Nombre::Invalide;
    return n;
  }
  // The value is read from the digits without the minus, so it is never negative. The sign only
  // selects the state, and "-0,00" counts as Valeur.
  n.valeur = ValeurNumerique(chiffres);
  n.etat = moins && n.valeur != 0.0 ? Nombre::Negatif : Nombre::Valeur;
  return n;
}

std::string guillemets(std::string_view texte)
{
  return "« " + std::string(texte) + " »";
}

// A cell of an amount: empty, or the value with two decimals as the editor stores it.
std::optional<std::string> lireMontant(std::string_view texte, std::string_view unite,
                                       std::string_view nom, std::string& raison)
{
  // One unit suffix is dropped after trimming, e.g. "1,50 €" becomes "1,50 ", which lireNombre
  // trims again. The refusal reasons quote the cell as written, unit included.
  std::string_view t = sansBlancs(texte);
  if (t.ends_with(unite)) {
    t.remove_suffix(unite.size());
  }
  const Nombre n = lireNombre(t);
  switch (n.etat) {
  case Nombre::Vide:
    return std::string();
  case Nombre::Negatif:
    raison = std::string(nom) + " négatif : " + guillemets(texte);
    return {};
  case Nombre::Invalide:
    raison = std::string(nom) + " qui n'est pas un nombre : " + guillemets(texte);
    return {};
  case Nombre::Valeur:
    break;
  }
  // The bound is checked on the value as read, before it is rounded to two decimals.
  if (n.valeur > BornesTimbre::ValeurMaximum) {
    raison = std::string(nom) + " trop grand : " + guillemets(texte);
    return {};
  }
  // As the editor stores an amount: what shows as 0,00 leaves the cell empty.
  return ValeurDeuxDecimales(n.valeur) == 0.0 ? std::string() : FormatDeuxDecimales(n.valeur);
}

std::optional<std::string> lireQuantite(std::string_view texte, std::string& raison)
{
  // Unlike amounts, a quantity takes no unit suffix, so "5 ex." is refused as not a number.
  const Nombre n = lireNombre(texte);
  switch (n.etat) {
  case Nombre::Vide:
    return std::string();
  case Nombre::Negatif:
    raison = "quantité négative : " + guillemets(texte);
    return {};
  case Nombre::Invalide:
    raison = "quantité qui n'est pas un nombre : " + guillemets(texte);
    return {};
  case Nombre::Valeur:
    break;
  }
  // "3,00" is accepted as 3, while "3,5" is refused here, before the bound is checked.
  if (!n.entier) {
    raison = "quantité qui n'est pas un nombre entier : " + guillemets(texte);
    return {};
  }
  if (n.valeur > static_cast<double>(BornesTimbre::QuantiteMaximum)) {
    raison = "quantité trop grande : " + guillemets(texte);
    return {};
  }
  // As the editor stores a count: 0 leaves the cell empty.
  return n.valeur == 0.0 ? std::string() : TexteDecimal(n.valeur);
}

std::string messageEntete()
{
  // This text serves both when the first line holds no separator and when the heading lacks a
  // quantity or any value column.
  return "La première ligne du fichier doit nommer ses colonnes : la quantité et la valeur des "
         "timbres (en euros, en francs ou permanente), par exemple "
         "euros;francs;quantite;valeur_permanente ou « Valeur (€);Quantité;Valeur permanente ». "
         "Rien n'est importé.";
}

// What a spreadsheet's heading word means: the stock column it names, or none. Words are read
// as a person means them (any case, with or without accents), in the usual French wording:
// "Valeur (€)", "Francs", "Quantité", "Qté", "Nombre", "Valeur permanente", "V.P."…
std::optional<int> colonneDuTitre(std::string_view titre)
{
  std::string texte(titre);
  // Each "€" becomes its own word " euros ", so a heading like "Valeur (€)" yields a word that the
  // "euro" prefix matches.
  for (std::size_t i = texte.find("€"); i != std::string::npos; i = texte.find("€", i)) {
    texte.replace(i, std::string_view("€").size(), " euros ");
  }
  const std::string cle = CleDeComparaison(texte);
  std::vector<std::string> mots;
  // Words are cut at single spaces. When no space remains, find gives npos and min clamps it to
  // the end. Doubled spaces give empty words, which match no prefix or whole word.
  for (std::size_t debut = 0; debut < cle.size();) {
    const std::size_t fin = std::min(cle.find(' ', debut), cle.size());
    mots.push_back(cle.substr(debut, fin - debut));
    debut = fin + 1;
  }
  const auto un = [&mots](std::initializer_list<std::string_view> prefixes,
                          std::initializer_list<std::string_view> entiers) {
    return std::any_of(mots.begin(), mots.end(), [&](const std::string& mot) {
      return std::any_of(prefixes.begin(), prefixes.end(),
                         [&mot](std::string_view p) { return mot.starts_with(p); }) ||
             std::any_of(entiers.begin(), entiers.end(),
                         [&mot](std::string_view e) { return mot == e; });
    });
  };
  // The order of these tests decides ambiguous headings. "Valeur permanente" would match "valeur"
  // for euros, and "Valeur en francs" likewise, so permanent and francs are tested before euros.
  // "Nombre" is claimed by quantity first.
  if (un({"perman"}, {}) || cle == "vp" || cle == "v p") {
    return StockTimbres::ColonnePermanente;
  }
  if (un({"franc"}, {"f", "frf"})) {
    return StockTimbres::ColonneFrancs;
  }
  if (un({"quantit"}, {"qte", "qtte", "qt", "nb", "nbre", "nombre", "exemplaires"})) {
    return StockTimbres::ColonneQuantite;
  }
  if (un({"euro"}, {"eur", "valeur", "montant", "prix", "faciale"})) {
    return StockTimbres::ColonneEuros;
  }
  return std::nullopt;
}

constexpr std::array<std::string_view, StockTimbres::NombreColonnes> RolesColonnes = {
    "valeur en euros", "valeur en francs", "quantité", "valeur permanente"};

// Which stock column each field of the heading is (-1 for a field that names none, which is
// ignored), with the plan's description of it; an error when the heading names no quantity,
// no value at all, or one column twice.
Resultat<std::vector<int>> lireEntete(const EnregistrementCsv& entete,
                                      std::vector<std::string>& description)
{
  std::vector<int> colonnes;
  std::array<std::string, StockTimbres::NombreColonnes> titres;
  // An empty title matches no column, so a non-empty entry in titres marks a column already seen.
  for (const std::string& champ : entete.champs) {
    const std::string titre(sansBlancs(champ));
    const std::optional<int> colonne = colonneDuTitre(titre);
    if (!colonne) {
      colonnes.push_back(-1);
      // colonnes.size() is taken after the push, so the number is 1-based: an untitled third field
      // reads "colonne 3 sans titre".
      description.push_back((titre.empty()
                                 ? "colonne " + std::to_string(colonnes.size()) + " sans titre"
                                 : guillemets(titre)) +
                            " → ignorée");
      continue;
    }
    std::string& deja = titres[static_cast<std::size_t>(*colonne)];
    if (!deja.empty()) {
      return Erreur{"La colonne « " +
                        std::string(RolesColonnes[static_cast<std::size_t>(*colonne)]) +
                        " » est nommée deux fois dans la première ligne : " + guillemets(deja) +
                        " et " + guillemets(titre) + ". Rien n'est importé.",
                    TitreImportStock};
    }
    deja = titre;
    colonnes.push_back(*colonne);
    description.push_back(guillemets(titre) + " → " +
                          std::string(RolesColonnes[static_cast<std::size_t>(*colonne)]));
  }
  // A quantity column plus at least one of the three value columns is required. For example,
  // "Quantité;Remarques" is refused with messageEntete().
  const bool valeur = !titres[StockTimbres::ColonneEuros].empty() ||
                      !titres[StockTimbres::ColonneFrancs].empty() ||
                      !titres[StockTimbres::ColonnePermanente].empty();
  if (titres[StockTimbres::ColonneQuantite].empty() || !valeur) {
    return Erreur{messageEntete(), TitreImportStock};
  }
  return colonnes;
}

bool enregistrementVide(const EnregistrementCsv& e)
{
  for (const std::string& champ : e.champs) {
    if (!sansBlancs(champ).empty()) {
      return false;
    }
  }
  // A record whose quote was never closed is never treated as empty, even when its fields are
  // blank. It goes on to be refused instead of skipped.
  return !e.guillemetOuvert;
}

// The stamp a row holds, to find it again in the other stock: its label, or its two values.
struct Cle
{
  std::string libelle;
  long long centimesEuros = 0;
  long long centimesFrancs = 0;
  bool operator==(const Cle&) const = default;
};

long long centimes(const std::string& cellule)
{
  // Stamps are compared as integer cents rather than as cell text or raw doubles, so two cells
  // that round to the same two-decimal value match.
  return std::llround(ValeurDeuxDecimales(ValeurNumerique(cellule)) * 100.0);
}

Cle cleDe(const StockTimbres::Ligne& ligne)
{
  // A permanent row is keyed on its label alone, so its euro value, which the tariffs set, plays
  // no part in matching.
  if (!ligne[StockTimbres::ColonnePermanente].empty()) {
    return {ligne[StockTimbres::ColonnePermanente], 0, 0};
  }
  return {"", centimes(ligne[StockTimbres::ColonneEuros]),
          centimes(ligne[StockTimbres::ColonneFrancs])};
}

} // namespace

std::string StockCsv::Exporter(const StockTimbres& stock)
{
  constexpr char Separateur = ';';
  std::string sortie;
  for (std::size_t c = 0; c < NomsColonnes.size(); ++c) {
    // The heading is joined with ';' and ends in CR LF, like each row below.
    sortie += (c == 0 ? "" : ";") + std::string(NomsColonnes[c]);
  }
  sortie += "\r\n";
  const auto montant = [](const std::string& cellule) {
    return cellule.empty() ? std::string() : FormatDeuxDecimales(ValeurNumerique(cellule));
  };
  // Stock rows are numbered from 1 to NombreLignes.
  for (int r = 1; r <= StockTimbres::NombreLignes; ++r) {
    // A refused row holds no stamp to trust: it stays in the stock file, not in the export.
    if (stock.ligneVide(r) || stock.ligneRefusee(r)) {
      continue;
    }
    const std::string& quantite = stock.cellule(r, StockTimbres::ColonneQuantite);
    const std::array<std::string, StockTimbres::NombreColonnes> champs = {
        montant(stock.cellule(r, StockTimbres::ColonneEuros)),
        montant(stock.cellule(r, StockTimbres::ColonneFrancs)),
        quantite.empty() ? std::string() : TexteDecimal(ValeurNumerique(quantite)),
        stock.cellule(r, StockTimbres::ColonnePermanente)};
    for (std::size_t c = 0; c < champs.size(); ++c) {
      if (c > 0) {
        sortie += Separateur;
      }
      // Each field is neutralised before it is quoted, so a label holding ';' or a quote is
      // wrapped after its "'" is added.
      sortie += LecteurCsv::Champ(neutraliser(champs[c]), Separateur);
    }
    sortie += "\r\n";
  }
  return sortie;
}

Resultat<PlanImport> StockCsv::Lire(std::string_view octets, const StockTimbres& actuel,
                                    const Tarifs& tarifs)
{
  constexpr std::string_view Bom = "\xEF\xBB\xBF";
  // The byte order mark is dropped before the UTF-8 check, so it never reaches the first heading
  // title.
  if (octets.starts_with(Bom)) {
    octets.remove_prefix(Bom.size());
  }
  // Spreadsheets may also save in the Windows code page of the program's own files.
  const std::string texte = EstUtf8Valide(octets) ? std::string(octets) : Cp1252VersUtf8(octets);

  const std::string_view premiere = std::string_view(texte).substr(0, texte.find('\n'));
  // The separator is chosen from the first line alone, and ';' wins over ','. With ',', a decimal
  // comma in an unquoted cell splits the field. The row then has more fields than the heading and
  // is refused.
  const char separateur = premiere.find(';') != std::string_view::npos   ? ';'
                          : premiere.find(',') != std::string_view::npos ? ','
                                                                         : '\0';
  if (separateur == '\0') {
    return Erreur{messageEntete(), TitreImportStock};
  }
  // The first line holds the separator, so the text is not empty and Decouper returns at least one
  // record. That makes front() valid.
  const std::vector<EnregistrementCsv> enregistrements = LecteurCsv::Decouper(texte, separateur);
  PlanImport plan;
  const Resultat<std::vector<int>> colonnes = lireEntete(enregistrements.front(), plan.colonnes);
  if (!colonnes) {
    return colonnes.erreur();
  }

  // Only the first RefusDetailles reasons are kept; later refusals are only counted.
  const auto refuser = [&plan](int numero, std::string raison) {
    if (plan.refusees.size() < PlanImport::RefusDetailles) {
      plan.refusees.push_back({numero, std::move(raison)});
    } else {
      ++plan.refusNonDetailles;
    }
  };
  std::vector<int> numeros;
  // Record 0 is the heading. Line numbers in refusals come from the record, so they still count
  // quoted line ends.
  for (std::size_t e = 1; e < enregistrements.size(); ++e) {
    const EnregistrementCsv& enregistrement = enregistrements[e];
    if (enregistrementVide(enregistrement)) {
      continue;
    }
    if (enregistrement.guillemetOuvert) {
      refuser(enregistrement.ligne, "guillemet ouvert jamais fermé");
      continue;
    }
    // The count includes ignored columns: each record must have exactly as many fields as the
    // heading.
    if (enregistrement.champs.size() != colonnes->size()) {
      refuser(enregistrement.ligne, std::to_string(enregistrement.champs.size()) +
                                        " colonnes au lieu de " + std::to_string(colonnes->size()));
      continue;
    }
    // A column the heading does not name stays an empty view here and reads as Vide.
    std::array<std::string_view, StockTimbres::NombreColonnes> champs;
    for (std::size_t i = 0; i < colonnes->size(); ++i) {
      if ((*colonnes)[i] >= 0) {
        champs[static_cast<std::size_t>((*colonnes)[i])] =
            sansNeutralisation(enregistrement.champs[i]);
      }
    }
    std::string raison;
    // Each step runs only if the previous one succeeded, so raison keeps the first failure in the
    // order euros, francs, quantity.
    const auto euros = lireMontant(champs[0], "€", "montant en euros", raison);
    const auto francs =
        euros ? lireMontant(champs[1], "F", "montant en francs", raison) : std::nullopt;
    const auto quantite = francs ? lireQuantite(champs[2], raison) : std::nullopt;
    if (!quantite) {
      refuser(enregistrement.ligne, raison);
      continue;
    }
    // A label as a person writes it: with or without accents, with or without the colour.
    const std::string_view lu = sansBlancs(champs[StockTimbres::ColonnePermanente]);
    const std::string libelle = lu.empty() ? std::string() : LibelleReconnu(lu);
    const std::string code = CodeDuLibelle(libelle);
    // A label that was written but yields no code is refused.
    if (!lu.empty() && code.empty()) {
      refuser(enregistrement.ligne, "validité permanente inconnue : " + guillemets(lu));
      continue;
    }
    // A row needs a label or a nonzero amount. Since zero amounts come back empty, "0;0;5;" is
    // refused, whatever its quantity.
    if (libelle.empty() && euros->empty() && francs->empty()) {
      refuser(enregistrement.ligne, "ni montant ni validité permanente");
      continue;
    }
    // Once the new stock is full, every further valid row is refused and only counted toward
    // nombreRefus().
    if (plan.nouveauStock.size() == static_cast<std::size_t>(StockTimbres::NombreLignes)) {
      refuser(enregistrement.ligne,
              "le stock ne compte que " + std::to_string(StockTimbres::NombreLignes) + " lignes");
      continue;
    }
    StockTimbres::Ligne ligne{*euros, *francs, *quantite, libelle};
    if (!code.empty()) {
      // The value follows the tariffs, as when the stock file is read: the file's is ignored.
      Avertissements ignores;
      // The euro value is replaced by the tariff value of the code, and its warnings are
      // discarded.
      ligne[StockTimbres::ColonneEuros] = FormatDeuxDecimales(ValeurDuCode(code, tarifs, ignores));
    }
    plan.nouveauStock.push_back(std::move(ligne));
    // numeros runs parallel to nouveauStock: the same index gives the file line of each accepted
    // row.
    numeros.push_back(enregistrement.ligne);
  }
  // With nothing accepted but some refusals, the plan is still returned so that the reasons are
  // shown. applicable() is then false.
  if (plan.nouveauStock.empty() && plan.nombreRefus() == 0) {
    return Erreur{"Le fichier ne contient aucun timbre : le stock n'est pas vidé.",
                  TitreImportStock};
  }

  // Each file row takes the first stock row of the same stamp not yet taken.
  std::array<bool, StockTimbres::NombreLignes + 1> pris{};
  for (std::size_t i = 0; i < plan.nouveauStock.size(); ++i) {
    const StockTimbres::Ligne& nouvelle = plan.nouveauStock[i];
    const Cle cle = cleDe(nouvelle);
    int trouvee = 0;
    // The loop stops at the first free match, because trouvee != 0 ends it.
    for (int r = 1; r <= StockTimbres::NombreLignes && trouvee == 0; ++r) {
      if (!pris[static_cast<std::size_t>(r)] && !actuel.ligneVide(r) && !actuel.ligneRefusee(r) &&
          cleDe(actuel.ligne(r)) == cle) {
        trouvee = r;
      }
    }
    PlanImport::Ligne l{numeros[i], trouvee, {}, nouvelle};
    if (trouvee == 0) {
      plan.ajoutees.push_back(std::move(l));
      continue;
    }
    pris[static_cast<std::size_t>(trouvee)] = true;
    l.ancienne = actuel.ligne(trouvee);
    // Quantities are compared as numbers, not as cell text.
    const bool memeQuantite = ValeurNumerique(l.ancienne[StockTimbres::ColonneQuantite]) ==
                              ValeurNumerique(nouvelle[StockTimbres::ColonneQuantite]);
    (memeQuantite ? plan.inchangees : plan.remplacees).push_back(std::move(l));
  }
  for (int r = 1; r <= StockTimbres::NombreLignes; ++r) {
    // Refused stock rows are never matched above, so every one of them ends up here, along with
    // each unmatched stamp. The file replaces the whole stock.
    if (!pris[static_cast<std::size_t>(r)] && !actuel.ligneVide(r)) {
      plan.retirees.push_back({0, r, actuel.ligne(r), {}});
    }
  }
  return plan;
}

Resultat<PlanImport> StockCsv::LireFichier(const std::filesystem::path& chemin,
                                           const StockTimbres& actuel, const Tarifs& tarifs)
{
  // Reading stops at TailleMaximum. A read failure keeps its message but takes the import title.
  const Resultat<std::string> octets = LireOctetsDonnees(chemin, TailleMaximum);
  if (!octets) {
    return Erreur{octets.erreur().message, TitreImportStock};
  }
  return Lire(*octets, actuel, tarifs);
}

} // namespace oblitrix
