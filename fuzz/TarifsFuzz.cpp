// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "DossierFuzz.h"
#include "tariffs/Tarifs.h"

using namespace oblitrix;

// Any tariff file reads without fault, and a table saved then read again is the same table, but
// for the price cells the file left empty, which come back as 0,00.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
  const std::string_view octets(reinterpret_cast<const char*>(donnees), taille);
  fuzz::EcrireFichierFuzz("crapide.txt", octets);

  Tarifs lus;
  if (!lus.Lireletableau(lus.GrilleColisR, fuzz::DossierFuzz(), "crapide")) {
    std::abort();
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
