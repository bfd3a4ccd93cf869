// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string_view>

// The files of a data folder, named here only. The build installs and copies the shipped ones
// from this list too (cmake/FichiersDonnees.cmake reads it).
namespace oblitrix {

// The six files the program ships and reads from its data folder: the five tariff tables, then
// the destinations. A folder is a data folder when it holds them all.
inline constexpr std::array<std::string_view, 6> FichiersDonnees = {
    "lrapide.txt", "leco.txt", "lverte.txt", "crapide.txt", "ceco.txt", "Destinations.txt"};

inline constexpr std::string_view FichierLettresRapides = FichiersDonnees[0];
inline constexpr std::string_view FichierLettresEconomiques = FichiersDonnees[1];
inline constexpr std::string_view FichierLettresVertes = FichiersDonnees[2];
inline constexpr std::string_view FichierColisRapides = FichiersDonnees[3];
inline constexpr std::string_view FichierColisEconomiques = FichiersDonnees[4];
inline constexpr std::string_view FichierDestinations = FichiersDonnees[5];

// The five tariff tables alone.
inline constexpr std::array<std::string_view, 5> FichiersTarifs = {
    FichierLettresRapides, FichierLettresEconomiques, FichierLettresVertes, FichierColisRapides,
    FichierColisEconomiques};

// The user's stock, which the program writes and never ships.
inline constexpr std::string_view FichierTimbres = "timbres.txt";

} // namespace oblitrix
