// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "DossierFuzz.h"
#include "tariffs/Destinations.h"
#include "tariffs/Tarifs.h"

using namespace oblitrix;

namespace {

// What the table keeps of a destination: its tracked code up to a further TAB.
std::vector<Destination> TellesQueSauvees(std::vector<Destination> liste)
{
  for (Destination& d : liste) {
    d.CodeSuivie = d.CodeSuivie.substr(0, d.CodeSuivie.find('\t'));
  }
  return liste;
}

} // namespace

// Any "Destinations.txt" reads without fault, into lists that agree with the table, or is
// refused with a message naming it; saved and read again, it gives the same table and the same
// lists.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
  const std::string_view octets(reinterpret_cast<const char*>(donnees), taille);
  const auto chemin = fuzz::EcrireFichierFuzz(FichierDestinations, octets);

  Destinations lues;
  if (const auto lu = lues.LireLesDestinations(fuzz::DossierFuzz()); !lu) {
    if (lu.erreur().message.find(chemin.string()) == std::string::npos) {
      std::abort();
    }
    return 0;
  }
  const std::size_t nombre = lues.ComboDomTom.size() + lues.ComboInternational.size();
  if (static_cast<std::size_t>(lues.GrilleDestinations.lignes()) != nombre + 1 ||
      lues.GrilleDestinations.colonnes() != 5 || lues.GrilleDestinations.cellule(0, 1) != "Colis") {
    std::abort();
  }
  for (const Destination& d : lues.ComboDomTom) {
    if (!d.estOutreMer()) {
      std::abort();
    }
  }
  for (const Destination& d : lues.ComboInternational) {
    if (d.estOutreMer()) {
      std::abort();
    }
  }
  if (!Destinations::Choisie(lues.ComboInternational, -1).Nom.empty() ||
      !Destinations::Choisie(lues.ComboDomTom, static_cast<int>(lues.ComboDomTom.size()))
           .Nom.empty()) {
    std::abort();
  }

  if (!SauverTableautarifs(lues.GrilleDestinations, fuzz::DossierFuzz() / FichierDestinations,
                           std::nullopt)) {
    std::abort();
  }
  Destinations relues;
  const auto relecture = relues.LireLesDestinations(fuzz::DossierFuzz());
  if (!relecture || !relecture->empty()) {
    std::abort(); // every line written holds five fields
  }
  if (!(relues.GrilleDestinations == lues.GrilleDestinations) ||
      relues.ComboDomTom != TellesQueSauvees(lues.ComboDomTom) ||
      relues.ComboInternational != TellesQueSauvees(lues.ComboInternational)) {
    std::abort();
  }
  return 0;
}
