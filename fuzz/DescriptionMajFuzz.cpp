// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "update/ControleDonnees.h"
#include "update/DescriptionMaj.h"

using namespace oblitrix;

// Any body fetched as "timbres.maj" or as a data file is judged without fault; a line of the
// description never holds a CR, and the version order never says both "newer" and "older".
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
  const std::string_view octets(reinterpret_cast<const char*>(donnees), taille);
  const DescriptionMaj maj(octets);
  (void)maj.Refusee();
  const bool lisible = maj.Lisible();
  if (maj.VersionOfferte().find('\r') != std::string::npos ||
      maj.DateTarifsOfferte().find('\r') != std::string::npos) {
    std::abort();
  }
  if (lisible && !EstTexteDeVersion(maj.VersionOfferte())) {
    std::abort();
  }
  (void)maj.TarifsPerimes("1er janvier 2026");
  const bool plusRecente = maj.ProgrammePerime("1.1.4");
  if (plusRecente && VersionPlusRecente("1.1.4", maj.VersionOfferte())) {
    std::abort();
  }
  if (VersionPlusRecente(maj.VersionOfferte(), maj.VersionOfferte())) {
    std::abort();
  }

  for (const std::string_view nom : FichiersDonneesMaj) {
    const Statut controle = ControlerDonnees(nom, octets, {"1er janvier 2026", 7});
    if (controle && octets.find('\t') == std::string_view::npos) {
      std::abort(); // every data file is TAB-separated
    }
    if (!controle && controle.erreur().message.empty()) {
      std::abort(); // a refusal always says why
    }
  }
  (void)maj.Empreinte("leco.txt");
  return 0;
}
