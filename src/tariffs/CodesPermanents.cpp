// SPDX-License-Identifier: GPL-3.0-or-later
#include "tariffs/CodesPermanents.h"

#include "base/ComparaisonTexte.h"
#include "base/Nombres.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace oblitrix {

namespace {

constexpr std::array<CodePermanent, NombrePermanents> codes = {{
    {"20EF", "20g economique", "gris"},
    {"20VF", "20g vert", ""},
    {"20PF", "20g prioritaire", "rouge"},
    {"20PE", "20g prioritaire Europe", ""},
    {"20PM", "20g prioritaire Monde", ""},
    {"50VF", "50g vert", ""},
    {"50PF", "50g prioritaire", "rouge"},
    {"100PF", "100g prioritaire", "rouge"},
    {"250PF", "250g prioritaire", "rouge"},
    {"20SP", "20g services plus", "turquoise"},
    {"20LI", "20g internationale", "violet"},
}};

// Where a service takes its price and how the explanation names it. A red stamp ("P") is no
// longer a Lettre prioritaire: La Poste takes it as a Lettre verte of its weight.
struct Service
{
  std::string_view code;
  NomTableau tableau;
  int colonne;
  std::string_view timbre;  // "Timbre rouge"
  std::string_view accepte; // "La Poste l'accepte comme" or "il affranchit"
  std::string_view envoi;   // "une Lettre verte"
  std::string_view vers;    // after the weight: " vers l'Outre-Mer"
};

constexpr std::string_view Accepte = "La Poste l'accepte comme";
constexpr std::string_view Affranchit = "il affranchit";

constexpr Service services[] = {
    {"P", NomTableau::GrilleLettreV, 1, "Timbre rouge", Accepte, "une Lettre verte", ""},
    {"PF", NomTableau::GrilleLettreV, 1, "Timbre rouge", Accepte, "une Lettre verte", ""},
    {"PE", NomTableau::GrilleLettreR, 2, "Timbre Europe", Accepte, "une lettre internationale", ""},
    {"PM", NomTableau::GrilleLettreR, 3, "Timbre Monde", Accepte, "une lettre internationale", ""},
    {"PO", NomTableau::GrilleLettreV, 4, "Timbre rouge Outre-Mer", Accepte, "une Lettre verte",
     " vers l'Outre-Mer"},
    {"E", NomTableau::GrilleLettreE, 1, "Timbre gris", Affranchit, "un Ecopli", ""},
    {"EF", NomTableau::GrilleLettreE, 1, "Timbre gris", Affranchit, "un Ecopli", ""},
    {"V", NomTableau::GrilleLettreV, 1, "Timbre vert", Affranchit, "une Lettre verte", ""},
    {"VF", NomTableau::GrilleLettreV, 1, "Timbre vert", Affranchit, "une Lettre verte", ""},
    {"SP", NomTableau::GrilleLettreR, 1, "Timbre turquoise", Affranchit, "une Lettre Services Plus",
     ""},
    {"LI", NomTableau::GrilleLettreR, 2, "Timbre violet", Affranchit, "une lettre internationale",
     ""},
};

const Service* serviceDuCode(std::string_view code)
{
  const auto s = std::find_if(std::begin(services), std::end(services),
                              [code](const Service& service) { return service.code == code; });
  return s == std::end(services) ? nullptr : &*s;
}

bool estGris(const Service& s)
{
  return s.tableau == NomTableau::GrilleLettreE;
}

// A code split into its weight and its service: "250PF" is 250 g of "PF", "20P" 20 g of "P".
struct CodeLu
{
  std::int32_t poids = 0;
  std::string service;
};

std::optional<CodeLu> lireCode(std::string_view texte)
{
  std::string s;
  for (const char ch : texte) {
    if (ch != '[' && ch != ']') {
      s += ch;
    }
  }
  if (s.size() < 2) {
    return std::nullopt;
  }
  return CodeLu{EntierSature<std::int32_t>(ArrondiPair(ValeurNumerique(s))),
                s[s.size() - 2] > '9' ? s.substr(s.size() - 2) : s.substr(s.size() - 1)};
}

// The price of a service's column in the bracket that holds the weight.
struct Prix
{
  double valeur = 0.0;
  std::int32_t limite = 0; // the weight limit of the bracket read
  bool auDela = false;     // heavier than every bracket: the heaviest one was read
};

Prix prixDuPoids(const Service& s, std::int32_t poids, const Tarifs& tarifs)
{
  const TableauTarifs& t = tarifs.tableau(s.tableau);
  const int derniere = t.derniereTranche();
  if (derniere < 1) {
    return {};
  }
  Prix prix;
  int ligne = 0;
  if (poids > t.limitePoids(derniere)) {
    // A stamp for a weight the tables do not reach franks at least their heaviest bracket.
    ligne = derniere;
    prix.auDela = true;
  } else {
    ligne = t.ligneDuPoids(poids, derniere);
  }
  prix.valeur = ValeurNumerique(t.cellule(ligne, s.colonne));
  prix.limite = t.limitePoids(ligne);
  return prix;
}

// A grey stamp: the Ecopli price when the tariffs still hold one, otherwise the lowest value
// given for it, and never more than a Lettre verte of the same weight.
double valeurGrise(const Prix& ecopli, std::int32_t poids, const Tarifs& tarifs)
{
  if (ecopli.valeur > 0.0) {
    return ecopli.valeur;
  }
  const double verte = prixDuPoids(*serviceDuCode("V"), poids, tarifs).valeur;
  return verte > 0.0 ? std::min(ValeurTimbreGris, verte) : ValeurTimbreGris;
}

std::string euros(double valeur)
{
  return FormatDeuxDecimales(valeur) + " €";
}

} // namespace

const std::array<CodePermanent, NombrePermanents>& CodesPermanents()
{
  return codes;
}

std::string CodeDuLibelle(std::string_view libelle)
{
  for (const CodePermanent& c : codes) {
    if (c.libelle == libelle) {
      return std::string(c.code);
    }
  }
  return {};
}

std::string LibelleDuCode(std::string_view texte)
{
  for (const CodePermanent& c : codes) {
    if ("[" + std::string(c.code) + "]" == texte) {
      return std::string(c.libelle);
    }
  }
  return {};
}

std::string LibelleReconnu(std::string_view texte)
{
  // "20 g" and "20g" are the same weight.
  const auto cle = [](std::string_view t) {
    std::string k = CleDeComparaison(t);
    for (std::size_t i = 1; i + 1 < k.size(); ++i) {
      if (k[i] == ' ' && k[i - 1] >= '0' && k[i - 1] <= '9' && k[i + 1] == 'g' &&
          (i + 2 == k.size() || k[i + 2] == ' ')) {
        k.erase(i, 1);
      }
    }
    return k;
  };
  const std::string lu = cle(texte);
  if (lu.empty()) {
    return {};
  }
  for (const CodePermanent& c : codes) {
    if (lu == cle(c.libelle) || (!c.couleur.empty() && lu == cle(LibelleAffiche(c.libelle)))) {
      return std::string(c.libelle);
    }
  }
  return {};
}

std::string LibelleAffiche(std::string_view libelle)
{
  for (const CodePermanent& c : codes) {
    if (c.libelle == libelle && !c.couleur.empty()) {
      return std::string(libelle) + " (" + std::string(c.couleur) + ")";
    }
  }
  return std::string(libelle);
}

double ValeurDuCode(std::string_view texte, const Tarifs& tarifs, Avertissements& avertissements)
{
  const std::optional<CodeLu> code = lireCode(texte);
  if (!code) {
    return 0.0;
  }
  return ValeurPermanente(code->service, code->poids, tarifs, avertissements);
}

double ValeurPermanente(std::string_view service, std::int32_t poids, const Tarifs& tarifs,
                        Avertissements& avertissements)
{
  const Service* s = serviceDuCode(service);
  if (s == nullptr) {
    avertissements.push_back("Code erreur " + std::string(service));
    return 0.0;
  }
  const Prix prix = prixDuPoids(*s, poids, tarifs);
  return estGris(*s) ? valeurGrise(prix, poids, tarifs) : prix.valeur;
}

std::string ExplicationDuLibelle(std::string_view libelle, const Tarifs& tarifs)
{
  const std::optional<CodeLu> code = lireCode(CodeDuLibelle(libelle));
  const Service* s = code ? serviceDuCode(code->service) : nullptr;
  if (s == nullptr) {
    return {};
  }
  const std::string debut = std::string(s->timbre) + " sans valeur : ";
  const std::string poids = std::to_string(code->poids) + " g";
  const Prix prix = prixDuPoids(*s, code->poids, tarifs);
  if (estGris(*s) && prix.valeur <= 0.0) {
    return debut + "l'Ecopli n'est plus vendu depuis 2023 et La Poste ne publie pas ce que vaut " +
           "ce timbre ; il compte prudemment pour " + euros(valeurGrise(prix, code->poids, tarifs));
  }
  const std::string envoi = std::string(s->envoi) + " de " + poids + std::string(s->vers);
  if (prix.valeur <= 0.0) {
    return debut + "les tarifs n'ont aucun prix pour " + envoi + " ; il compte pour " + euros(0.0);
  }
  std::string texte =
      debut + std::string(s->accepte) + " " + envoi + ", soit " + euros(prix.valeur);
  if (prix.auDela) {
    texte += " (prix de la tranche la plus lourde, " + std::to_string(prix.limite) + " g)";
  } else if (prix.limite != code->poids) {
    texte += " (tarif jusqu'à " + std::to_string(prix.limite) + " g)";
  }
  return texte;
}

std::vector<std::string> RemplirListePermanents()
{
  std::vector<std::string> liste{""};
  for (const CodePermanent& c : codes) {
    liste.emplace_back(c.libelle);
  }
  return liste;
}

} // namespace oblitrix
