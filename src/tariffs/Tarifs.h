// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/JeuDeFichiers.h"
#include "base/Resultat.h"
#include "tariffs/TableauTarifs.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace oblitrix {

// The five tariff tables, by the names the computation and the editor use for them.
enum class NomTableau {
  GrilleLettreR,
  GrilleLettreE,
  GrilleLettreV,
  GrilleColisR,
  GrilleColisE,
};

// "GrilleLettreR"… and the file base name "lrapide"… of each table.
std::string_view NomDuTableau(NomTableau nom);
std::string_view FichierDuTableau(NomTableau nom);
// The table designated by its name ("GrilleColisE"…), if it is one of the five.
std::optional<NomTableau> TableauDuNom(std::string_view nom);

// One registered-level choice (ChoixR index 0 to 4, level index + 1), filled from the
// "R" headings of GrilleColisR.
struct ChoixNiveau
{
  std::string libelle;   // caption, "R1" before any reading
  std::string infobulle; // tooltip
  bool visible = true;

  bool operator==(const ChoixNiveau&) const = default;
};

// The five tariff tables, their shared date line and the registered-level choices.
class Tarifs
{
public:
  Tarifs(); // the tables at their initial sizes, the choices "R1" to "R5"

  TableauTarifs GrilleLettreR; // letters Rapide, Suivie
  TableauTarifs GrilleLettreE; // letters Economique, books abroad
  TableauTarifs GrilleLettreV; // letters Verte
  TableauTarifs GrilleColisR;  // parcels Rapide, registered levels
  TableauTarifs GrilleColisE;  // parcels Economique
  std::string Datetarif;       // free text, shared by the five files
  std::array<ChoixNiveau, 5> ChoixR;

  TableauTarifs& tableau(NomTableau nom);
  const TableauTarifs& tableau(NomTableau nom) const;

  // Reads dossier/nomf.txt into the table and replaces the date. The table only grows.
  // A missing file: "Le fichier <chemin> est introuvable", titled "Application incomplète". A
  // cell its rule refuses (CellulesTarifs.h) stops the reading with a message naming the file,
  // line and column; the table may then hold part of the file, so callers read into fresh
  // tables.
  Statut Lireletableau(TableauTarifs& tableau, const std::filesystem::path& dossier,
                       std::string_view nomf);

  // Reads the five files in their order and fills the registered-level choices. Stops at the
  // first missing file.
  Statut Lirelestarifs(const std::filesystem::path& dossier);

  // The five tariff files and "Destinations.txt" as they are written, bytes and names.
  std::vector<FichierDuJeu> FichiersDesTarifs(const TableauTarifs& GrilleDestinations) const;

  // Writes the five tariff files and "Destinations.txt" into the folder as one set: after a
  // failure, or a crash at any moment, the folder holds all six old files or all six new ones.
  // The caller holds the folder's lock.
  Statut SauverLesTarifs(const std::filesystem::path& dossier,
                         const TableauTarifs& GrilleDestinations) const;

  // Fills ChoixR from the "R" headings of GrilleColisR (done by Lirelestarifs).
  void RemplirChoixR();
};

// The lines of one table as written: with a date line, that line then rows 0 to the last;
// without one (the destination table), rows 1 to the last. Cells joined by TAB.
std::vector<std::string> LignesDuTableau(const TableauTarifs& t,
                                         const std::optional<std::string>& ligneDate);

// Writes one table atomically: with a date line, that line then rows 0 to the last; without
// one (the destination table), rows 1 to the last. Cells joined by TAB, lines ended by CR LF.
Statut SauverTableautarifs(const TableauTarifs& t, const std::filesystem::path& nomdutableau,
                           const std::optional<std::string>& ligneDate);

} // namespace oblitrix
