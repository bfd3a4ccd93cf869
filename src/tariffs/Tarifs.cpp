// SPDX-License-Identifier: GPL-3.0-or-later
#include "tariffs/Tarifs.h"

#include "base/FichierTexte.h"
#include "base/FichiersDonnees.h"
#include "base/Nombres.h"
#include "tariffs/CellulesTarifs.h"
#include "tariffs/Destinations.h"

#include <array>
#include <string>
#include <vector>

namespace oblitrix {

namespace {

struct Description
{
  NomTableau nom;
  std::string_view grille;
  std::string_view fichier; // without its ".txt"
};

constexpr std::string_view SansExtension(std::string_view fichier)
{
  return fichier.substr(0, fichier.rfind('.'));
}

constexpr std::array<Description, 5> descriptions = {{
    {NomTableau::GrilleLettreR, "GrilleLettreR", SansExtension(FichierLettresRapides)},
    {NomTableau::GrilleLettreE, "GrilleLettreE", SansExtension(FichierLettresEconomiques)},
    {NomTableau::GrilleLettreV, "GrilleLettreV", SansExtension(FichierLettresVertes)},
    {NomTableau::GrilleColisR, "GrilleColisR", SansExtension(FichierColisRapides)},
    {NomTableau::GrilleColisE, "GrilleColisE", SansExtension(FichierColisEconomiques)},
}};

std::string_view sansEspaces(std::string_view texte)
{
  while (!texte.empty() && texte.front() == ' ') {
    texte.remove_prefix(1);
  }
  while (!texte.empty() && texte.back() == ' ') {
    texte.remove_suffix(1);
  }
  return texte;
}

// A file past what the readers take would never be read again: it is not written.
Statut tailleRelisible(const std::string& nom, std::size_t taille)
{
  if (taille <= TailleMaximumDonnees) {
    return {};
  }
  return Erreur{"Le fichier " + nom + " dépasserait " +
                    std::to_string(TailleMaximumDonnees / (1024 * 1024)) +
                    " Mo et ne pourrait plus être lu : les tarifs ne sont pas enregistrés.",
                "Enregistrement impossible"};
}

std::string ligneDuTableau(const TableauTarifs& t, int ligne)
{
  std::string texte;
  for (int c = 0; c < t.colonnes(); ++c) {
    if (c > 0) {
      texte += '\t';
    }
    texte += t.cellule(ligne, c);
  }
  return texte;
}

} // namespace

std::string_view NomDuTableau(NomTableau nom)
{
  return descriptions[static_cast<std::size_t>(nom)].grille;
}

std::string_view FichierDuTableau(NomTableau nom)
{
  return descriptions[static_cast<std::size_t>(nom)].fichier;
}

std::optional<NomTableau> TableauDuNom(std::string_view nom)
{
  for (const Description& d : descriptions) {
    if (d.grille == nom) {
      return d.nom;
    }
  }
  return std::nullopt;
}

Tarifs::Tarifs()
    : GrilleLettreR(5, 8), GrilleLettreE(5, 8), GrilleLettreV(5, 6), GrilleColisR(5, 6),
      GrilleColisE(5, 6)
{
  for (std::size_t i = 0; i < ChoixR.size(); ++i) {
    ChoixR[i].libelle = "R" + std::to_string(i + 1);
  }
}

TableauTarifs& Tarifs::tableau(NomTableau nom)
{
  switch (nom) {
  case NomTableau::GrilleLettreR:
    return GrilleLettreR;
  case NomTableau::GrilleLettreE:
    return GrilleLettreE;
  case NomTableau::GrilleLettreV:
    return GrilleLettreV;
  case NomTableau::GrilleColisR:
    return GrilleColisR;
  case NomTableau::GrilleColisE:
    break;
  }
  return GrilleColisE;
}

const TableauTarifs& Tarifs::tableau(NomTableau nom) const
{
  return const_cast<Tarifs*>(this)->tableau(nom);
}

Statut Tarifs::Lireletableau(TableauTarifs& tableau, const std::filesystem::path& dossier,
                             std::string_view nomf)
{
  const std::filesystem::path chemin = dossier / (std::string(nomf) + ".txt");
  Resultat<std::vector<std::string>> lu = LireLignes(chemin);
  if (!lu && lu.erreur().titre == TitreFichierRefuse) {
    return Erreur{lu.erreur().message, "Application incomplète"};
  }
  if (!lu) {
    return Erreur{"Le fichier " + chemin.string() + " est introuvable", "Application incomplète"};
  }
  const std::vector<std::string>& lignes = *lu;
  const auto refuser = [&chemin](std::size_t ligne, std::size_t colonne,
                                 const std::string& raison) {
    return Erreur{MessageCelluleRefusee(chemin, ligne, colonne, raison), "Application incomplète"};
  };
  if (!lignes.empty()) {
    if (const RefusCellule refus = RefusLigneTarif(lignes.front())) {
      return refuser(1, 0, *refus);
    }
  }
  Datetarif = lignes.empty() ? std::string() : lignes.front();

  int r = -1;
  for (std::size_t n = 1; n < lignes.size(); ++n) {
    if (lignes[n].empty()) {
      continue;
    }
    if (r + 1 >= TableauTarifs::LignesMaximum) {
      break; // the row counter is a 16-bit integer
    }
    ++r;
    std::string_view reste = lignes[n];
    int c = -1;
    bool encore = true;
    while (encore) {
      // The line is read as if one TAB were appended: the text after the last TAB is a cell.
      const std::size_t tab = reste.find('\t');
      std::string_view morceau = tab == std::string_view::npos ? reste : reste.substr(0, tab);
      encore = tab != std::string_view::npos;
      if (encore) {
        reste.remove_prefix(tab + 1);
      }
      ++c;
      std::string texte(sansEspaces(morceau));
      if (const RefusCellule refus = RefusCelluleTarif(r, c, texte)) {
        return refuser(n + 1, static_cast<std::size_t>(c) + 1, *refus);
      }
      if (r != 0 && c != 0) {
        texte = FormatDeuxDecimales(ValeurNumerique(texte));
      }
      tableau.fixerCellule(r, c, std::move(texte));
    }
  }
  return {};
}

void Tarifs::RemplirChoixR()
{
  std::size_t i = 0;
  for (int j = 1; j < GrilleColisR.colonnes() && i < ChoixR.size(); ++j) {
    const std::string& titre = GrilleColisR.cellule(0, j);
    if (titre.empty() || titre.front() != 'R') {
      continue;
    }
    const std::size_t p = titre.find('(');
    if (p == std::string::npos) {
      ChoixR[i].libelle = titre;
      ChoixR[i].infobulle.clear();
    } else {
      ChoixR[i].libelle = titre.substr(0, p);
      ChoixR[i].infobulle =
          p + 1 < titre.size() ? titre.substr(p + 1, titre.size() - p - 2) : std::string();
    }
    ChoixR[i].visible = true;
    ++i;
  }
  for (; i < ChoixR.size(); ++i) {
    ChoixR[i].visible = false;
  }
}

Statut Tarifs::Lirelestarifs(const std::filesystem::path& dossier)
{
  for (NomTableau nom : {NomTableau::GrilleLettreR, NomTableau::GrilleLettreE,
                         NomTableau::GrilleLettreV, NomTableau::GrilleColisR}) {
    if (Statut s = Lireletableau(tableau(nom), dossier, FichierDuTableau(nom)); !s) {
      return s;
    }
  }
  if (GrilleColisR.lignes() > 1) {
    RemplirChoixR();
  }
  return Lireletableau(GrilleColisE, dossier, FichierDuTableau(NomTableau::GrilleColisE));
}

std::vector<std::string> LignesDuTableau(const TableauTarifs& t,
                                         const std::optional<std::string>& ligneDate)
{
  std::vector<std::string> lignes;
  int debut = 1;
  if (ligneDate) {
    lignes.push_back(*ligneDate);
    debut = 0;
  }
  for (int r = debut; r < t.lignes(); ++r) {
    lignes.push_back(ligneDuTableau(t, r));
  }
  return lignes;
}

Statut SauverTableautarifs(const TableauTarifs& t, const std::filesystem::path& nomdutableau,
                           const std::optional<std::string>& ligneDate)
{
  const std::vector<std::string> lignes = LignesDuTableau(t, ligneDate);
  if (Statut taille = tailleRelisible(nomdutableau.filename().string(), TailleEncodee(lignes));
      !taille) {
    return taille;
  }
  return EcrireLignesAtomiquement(nomdutableau, lignes, Lien::Suivi);
}

std::vector<FichierDuJeu> Tarifs::FichiersDesTarifs(const TableauTarifs& GrilleDestinations) const
{
  std::vector<FichierDuJeu> fichiers;
  for (NomTableau nom :
       {NomTableau::GrilleLettreR, NomTableau::GrilleLettreE, NomTableau::GrilleColisR,
        NomTableau::GrilleColisE, NomTableau::GrilleLettreV}) {
    fichiers.push_back({std::string(FichierDuTableau(nom)) + ".txt",
                        EncoderLignes(LignesDuTableau(tableau(nom), Datetarif))});
  }
  fichiers.push_back({std::string(FichierDestinations),
                      EncoderLignes(LignesDuTableau(GrilleDestinations, std::nullopt))});
  return fichiers;
}

Statut Tarifs::SauverLesTarifs(const std::filesystem::path& dossier,
                               const TableauTarifs& GrilleDestinations) const
{
  const std::vector<FichierDuJeu> fichiers = FichiersDesTarifs(GrilleDestinations);
  for (const FichierDuJeu& fichier : fichiers) {
    if (Statut taille = tailleRelisible(fichier.nom, fichier.octets.size()); !taille) {
      return taille;
    }
  }
  return EcrireJeuAtomiquement(dossier, fichiers);
}

} // namespace oblitrix
