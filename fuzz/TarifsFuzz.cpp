// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "DossierFuzz.h"
#include "tariffs/Tarifs.h"

using namespace oblitrix;

// Any tariff file reads without fault, or is refused with a message naming it; a table read is
// saved into a file that reads back as the same table, but for the price cells the file left
// empty, which come back as 0,00.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
  const std::string_view octets(reinterpret_cast<const char*>(donnees), taille);
  const auto chemin = fuzz::EcrireFichierFuzz("crapide.txt", octets);

  Tarifs lus;
  if (const Statut lu = lus.Lireletableau(lus.GrilleColisR, fuzz::DossierFuzz(), "crapide"); !lu) {
    if (lu.erreur().message.find(chemin.string()) == std::string::npos) {
      std::abort();
    }
    return 0;
  }
  // The registered-level choices come from the headings, whatever they hold.
  lus.RemplirChoixR();

  const TableauTarifs& premier = lus.GrilleColisR;
  if (!SauverTableautarifs(premier, fuzz::DossierFuzz() / "ceco.txt", lus.Datetarif)) {
    std::abort();
  }
  Tarifs relus;
  if (!relus.Lireletableau(relus.GrilleColisE, fuzz::DossierFuzz(), "ceco")) {
    std::abort();
  }
  if (relus.Datetarif != lus.Datetarif) {
    std::abort();
  }

  TableauTarifs attendu = premier;
  attendu.agrandir(relus.GrilleColisE.lignes(), relus.GrilleColisE.colonnes());
  for (int r = 1; r < premier.lignes(); ++r) {
    for (int c = 1; c < premier.colonnes(); ++c) {
      if (premier.cellule(r, c).empty()) {
        attendu.fixerCellule(r, c, "0,00");
      }
    }
  }
  if (!(relus.GrilleColisE == attendu)) {
    std::abort();
  }
  return 0;
}
