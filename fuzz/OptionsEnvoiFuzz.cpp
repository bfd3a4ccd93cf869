// SPDX-License-Identifier: GPL-3.0-or-later
#include <CLI/CLI.hpp>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cli/OptionsEnvoi.h"
#include "tariffs/Affranchissement.h"
#include "tariffs/Destinations.h"
#include "tariffs/Plateforme.h"
#include "tariffs/Tarifs.h"

using namespace oblitrix;

namespace {

struct DonneesLivrees
{
  Tarifs tarifs;
  Destinations destinations;
  DonneesLivrees()
  {
    // Without the shipped tables every input would meet empty ones and test nothing.
    if (!destinations.LireLesDestinations(OBLITRIX_DONNEES_SOURCE) ||
        !tarifs.Lirelestarifs(OBLITRIX_DONNEES_SOURCE)) {
      std::abort();
    }
  }
};

} // namespace

// Any words given to the options of a mail item (one word per line of the input) are either
// refused by the parser, or applied to the postage model, which then shows a price (or
// "Inconnu"); a choice it refuses comes with a message.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
  static const DonneesLivrees livrees;
  std::vector<std::string> mots;
  std::string_view reste(reinterpret_cast<const char*>(donnees), taille);
  while (!reste.empty() && mots.size() < 32) {
    const std::size_t fin = reste.find('\n');
    mots.emplace_back(reste.substr(0, fin));
    reste.remove_prefix(fin == std::string_view::npos ? reste.size() : fin + 1);
  }

  CLI::App commande("fuzz", "tarif");
  cli::OptionsEnvoi options;
  options.Declarer(commande);
  std::vector<std::string> arguments(mots.rbegin(), mots.rend()); // CLI11 takes them reversed
  try {
    commande.parse(arguments);
  } catch (const CLI::ParseError&) {
    return 0;
  }

  PlateformeMuette plateforme;
  Affranchissement affranchissement(livrees.tarifs, livrees.destinations, plateforme);
  const std::optional<std::string> refus =
      options.Appliquer(affranchissement, livrees.destinations);
  if (refus && refus->empty()) {
    std::abort(); // a refusal always says why
  }
  if (!refus) {
    affranchissement.CalculerLeTarif();
    if (affranchissement.Prix().empty()) {
      std::abort(); // a price, or "Inconnu"
    }
  }
  return 0;
}
