// SPDX-License-Identifier: GPL-3.0-or-later
// The journal of the stock at scale, each case beside its baseline in the same run:
// - finding the decrement to undo when every decrement at the journal's end is undone, beside
//   one reading of the whole journal (target: at most the same order, never quadratic);
// - `journal --json` as a whole process at 10 000 and 100 000 records, its peak memory as a
//   counter (target: the same at both sizes, within a few MiB: the records are streamed).
#include "ExecutionProcessus.h"
#include "stock/AnnulationDiminution.h"
#include "stock/JournalStock.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace oblitrix;

// A data folder whose journal holds `nombre` records: decrements, then as many undos, the latest
// decrement undone first, as a user who undid everything would leave it.
class JournalDEssai
{
public:
  explicit JournalDEssai(int nombre)
  {
    std::string modele = (fs::temp_directory_path() / "oblitrix-bench-XXXXXX").string();
    dossier_ = ::mkdtemp(modele.data());
    std::ofstream f(dossier_ / "journal.csv", std::ios::binary);
    f << "numero,date,nature,annule,format,destination,service,poids,prix,lignes,ligne,euros,"
         "francs,libelle,avant,apres,fin\n";
    const int diminutions = nombre / 2;
    for (int n = 1; n <= diminutions; ++n) {
      f << n << ",2026-12-01T10:00:00,diminution,,Lettre,France,Rapide,20,1.40,2,1,1.00,,,"
        << diminutions - n + 2 << ',' << diminutions - n + 1 << ",2,0.20,,,10,8,fin\n";
    }
    for (int n = 1; n <= diminutions; ++n) {
      f << diminutions + n << ",2026-12-02T10:00:00,annulation," << diminutions - n + 1
        << ",Lettre,France,Rapide,20,1.40,2,1,1.00,,," << n << ',' << n + 1
        << ",2,0.20,,,8,10,fin\n";
    }
  }
  ~JournalDEssai() { fs::remove_all(dossier_); }
  const fs::path& dossier() const { return dossier_; }

private:
  fs::path dossier_;
};

const JournalDEssai& journal(int nombre)
{
  static std::map<int, std::unique_ptr<JournalDEssai>> journaux;
  auto& j = journaux[nombre];
  if (!j) {
    j = std::make_unique<JournalDEssai>(nombre);
  }
  return *j;
}

void BM_LireToutLeJournal(benchmark::State& etat)
{
  const JournalStock j(journal(static_cast<int>(etat.range(0))).dossier() / "journal.csv");
  for (auto _ : etat) {
    long long n = 0;
    (void)j.Parcourir([&n](const EnregistrementJournal&) { ++n; });
    benchmark::DoNotOptimize(n);
  }
}

void BM_ChercherLaDiminutionAAnnuler(benchmark::State& etat)
{
  const JournalStock j(journal(static_cast<int>(etat.range(0))).dossier() / "journal.csv");
  for (auto _ : etat) {
    const Resultat<std::optional<AnnulationDiminution>> trouvee = AnnulationDiminution::Derniere(j);
    if (!trouvee || *trouvee) {
      etat.SkipWithError("aucune diminution ne devait rester à annuler");
      break;
    }
  }
}

void BM_JournalJsonLigneDeCommande(benchmark::State& etat)
{
  const fs::path dossier = journal(static_cast<int>(etat.range(0))).dossier();
  long memoire = 0;
  for (auto _ : etat) {
    memoire =
        ExecuterSansSortie({OBLITRIX_CLI, "--donnees", dossier.string(), "journal", "--json"});
    if (memoire < 0) {
      etat.SkipWithError("oblitrix-cli journal --json a échoué");
      break;
    }
  }
  etat.counters["memoire_max_kio"] = static_cast<double>(memoire);
}

BENCHMARK(BM_LireToutLeJournal)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChercherLaDiminutionAAnnuler)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JournalJsonLigneDeCommande)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
