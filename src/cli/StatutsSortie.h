// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string_view>

namespace oblitrix::cli {

// Every exit status of oblitrix-cli, in one place: scripts depend on them, and the manual pages
// and docs/manuel.md list the same ones.
inline constexpr int SortieSucces = 0;
inline constexpr int SortieDonnees = 1;     // a data file is missing or the data folder unusable
inline constexpr int SortieRefus = 2;       // a choice the program does not offer, a bad option
inline constexpr int SortieAccesRefuse = 3; // update: the server refused the login
inline constexpr int SortieServeurInjoignable = 4;     // update: no connection, no answer
inline constexpr int SortieDescriptionIllisible = 5;   // update: an answer unreadable or unsigned
inline constexpr int SortieDonneesRefusees = 6;        // update: files received refused
inline constexpr int SortieInstallationIncomplete = 7; // the update's network module is missing

struct StatutDocumente
{
  int statut;
  std::string_view sens;
};

// The meaning of each status, as the manual pages give it.
inline constexpr std::array<StatutDocumente, 8> StatutsDocumentes{{
    {SortieSucces, "Réussite."},
    {SortieDonnees, "Fichier de données manquant, illisible ou impossible à écrire ; dossier de "
                    "données inutilisable ou tenu par la fenêtre."},
    {SortieRefus, "Choix refusé : option inconnue, valeur manquante ou invalide, choix que la "
                  "fenêtre ne proposerait pas."},
    {SortieAccesRefuse, "Mise à jour refusée par le serveur (nom d'utilisateur ou mot de passe)."},
    {SortieServeurInjoignable, "Serveur de mise à jour injoignable."},
    {SortieDescriptionIllisible,
     "Mise à jour : réponse du serveur illisible ou description non authentique."},
    {SortieDonneesRefusees,
     "Mise à jour : fichiers reçus refusés ; les fichiers en place sont gardés."},
    {SortieInstallationIncomplete,
     "Mise à jour impossible : le module réseau du programme est absent."},
}};

} // namespace oblitrix::cli
