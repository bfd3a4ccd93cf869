#include "update/ControleDonnees.h"

#include <algorithm>
#include <string>
#include <vector>

#include "tariffs/FichierTexte.h"

namespace oblitrix {

namespace {

constexpr std::string_view MarqueurPageErreur = "<!DOCTYPE HTML PUBLIC";

std::size_t NombreDeChamps(const std::string& ligne)
{
  return static_cast<std::size_t>(std::count(ligne.begin(), ligne.end(), '\t')) + 1;
}

} // namespace

VerdictDonnees ControlerDonnees(std::string_view nomFichier, std::string_view corps)
{
  if (corps.empty())
    return VerdictDonnees::Vide;
  if (corps.find(MarqueurPageErreur) != std::string_view::npos)
    return VerdictDonnees::PageErreur;

  const std::vector<std::string> lignes = DecouperLignes(corps);
  if (nomFichier == "Destinations.txt") {
    const bool uneDestination = std::any_of(lignes.begin(), lignes.end(), [](const std::string& l) {
      return NombreDeChamps(l) >= 3;
    });
    return uneDestination ? VerdictDonnees::Acceptable : VerdictDonnees::FormatInattendu;
  }
  if (lignes.size() < 2 || NombreDeChamps(lignes[1]) < 2)
    return VerdictDonnees::FormatInattendu;
  return VerdictDonnees::Acceptable;
}

} // namespace oblitrix
