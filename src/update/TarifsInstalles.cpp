// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/TarifsInstalles.h"

#include "base/AppelsSysteme.h"
#include "base/FichierTexte.h"
#include "update/ControleDonnees.h"
#include "update/DescriptionMaj.h"
#include "update/Empreinte.h"

#include <cerrno>
#include <cstdio>
#include <map>
#include <sys/stat.h>
#include <system_error>

namespace oblitrix {

namespace fs = std::filesystem;

std::string EmpreintesDuJeu(const std::vector<FichierDuJeu>& jeu)
{
  std::string octets;
  for (const FichierDuJeu& fichier : jeu) {
    octets += DescriptionMaj::LigneEmpreinte(fichier.nom, EmpreinteSha256(fichier.octets)) + "\r\n";
  }
  return octets;
}

ExamenTarifsLocaux ExaminerTarifsLocaux(const fs::path& dossier)
{
  ExamenTarifsLocaux examen;
  const Resultat<std::string> octets = LireOctetsDonnees(dossier / FichierTarifsInstalles);
  if (!octets) {
    return examen;
  }
  std::map<std::string, std::string, std::less<>> installees;
  for (const std::string& ligne : DecouperLignes(*octets)) {
    if (auto lue = LireLigneEmpreinte(ligne)) {
      installees.insert(std::move(*lue));
    }
  }
  for (const std::string_view nom : FichiersDonneesMaj) {
    if (installees.find(nom) == installees.end()) {
      return examen; // a record this program did not write whole
    }
  }
  examen.etat = ExamenTarifsLocaux::Etat::Installes;
  for (const std::string_view nom : FichiersDonneesMaj) {
    const Resultat<std::string> local = LireOctetsDonnees(dossier / nom);
    if (!local || EmpreinteSha256(*local) != installees.find(nom)->second) {
      examen.etat = ExamenTarifsLocaux::Etat::Modifies;
      examen.modifies.emplace_back(nom);
    }
  }
  return examen;
}

bool MemeContenu(std::string_view a, std::string_view b)
{
  const auto sansFinsDeLigne = [](std::string_view t) {
    while (!t.empty() && (t.back() == '\r' || t.back() == '\n')) {
      t.remove_suffix(1);
    }
    return t;
  };
  return sansFinsDeLigne(a) == sansFinsDeLigne(b);
}

fs::path DossierTarifsRemplaces(const fs::path& dossier, DateCivile aujourdhui)
{
  char date[16];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", aujourdhui.annee, aujourdhui.mois,
                aujourdhui.jour);
  const std::string base = std::string(PrefixeTarifsRemplaces) + date;
  fs::path garde = dossier / base;
  std::error_code erreur;
  for (int n = 2; fs::exists(fs::symlink_status(garde, erreur)); ++n) {
    garde = dossier / (base + "-" + std::to_string(n));
  }
  return garde;
}

Statut GarderTarifsRemplaces(const fs::path& dossier, const fs::path& garde)
{
  if (::mkdir(garde.c_str(), 0755) != 0) {
    return ErreurSysteme("Impossible de créer le dossier", garde, errno);
  }
  for (const std::string_view nomVue : FichiersDonneesMaj) {
    const std::string nom(nomVue);
    std::error_code absent;
    if (!fs::exists(fs::symlink_status(dossier / nom, absent))) {
      continue; // nothing of the user's to keep
    }
    Resultat<std::string> octets = LireOctetsDonnees(dossier / nom);
    Statut copie =
        octets ? EcrireOctetsAtomiquement(garde / nom, *octets) : Statut(octets.erreur());
    if (!copie) {
      std::error_code ignoree;
      fs::remove_all(garde, ignoree);
      return copie;
    }
  }
  return {};
}

} // namespace oblitrix
