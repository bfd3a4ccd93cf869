// SPDX-License-Identifier: GPL-3.0-or-later
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "support/DossierTemporaire.h"
#include "support/ProcessusFictif.h"
#include "update/ModeRelance.h"

namespace oblitrix {
namespace {

namespace fs = std::filesystem;
using test::DossierTemporaire;
using test::lireFichier;

// The running instance ends after a given number of looks (never when negative).
class InstanceFictive : public InstanceEnCours
{
public:
  explicit InstanceFictive(int regardsAvantFin, std::function<void()> pendantAttente = {})
      : regardsAvantFin_(regardsAvantFin), pendantAttente_(std::move(pendantAttente))
  {
  }
  bool Occupee() override
  {
    ++regards;
    return regardsAvantFin_ < 0 || regards <= regardsAvantFin_;
  }
  void Patienter(std::chrono::milliseconds duree) override
  {
    attenteTotale += duree;
    EXPECT_EQ(duree, std::chrono::milliseconds(100));
    if (pendantAttente_)
      pendantAttente_();
  }
  int regards = 0;
  std::chrono::milliseconds attenteTotale{0};

private:
  int regardsAvantFin_;
  std::function<void()> pendantAttente_;
};

fs::perms Droits(const fs::path& chemin)
{
  return fs::status(chemin).permissions() & fs::perms::mask;
}

TEST(ModeRelance, ProgrammeARemplacerDepuisLUnOuLAutreFichier)
{
  EXPECT_EQ(ProgrammeARemplacer("/opt/o/oblitrix2"), "/opt/o/oblitrix");
  EXPECT_EQ(ProgrammeARemplacer("/opt/o/oblitrix"), "/opt/o/oblitrix");
  EXPECT_EQ(ProgrammeARemplacer("/opt/o/2"), "/opt/o/2");
}

TEST(ModeRelance, AttendLaFinDeLInstancePuisCopieEtDemarre)
{
  DossierTemporaire dossier;
  const fs::path programme = dossier.ecrire("oblitrix", "ancien");
  fs::permissions(programme, fs::perms(0755), fs::perm_options::replace);
  dossier.ecrire("oblitrix2", "nouveau");

  // The copy must not happen while the old instance still runs.
  InstanceFictive instance(3, [&] { EXPECT_EQ(lireFichier(programme), "ancien"); });
  test::ProcessusFictif processus;
  processus.noterContenu = true;
  const IssueRelance issue = ExecuterRelance(dossier / "oblitrix2", instance, processus);

  EXPECT_TRUE(issue.instanceTerminee);
  EXPECT_TRUE(issue.copie);
  EXPECT_EQ(instance.regards, 4);
  EXPECT_EQ(instance.attenteTotale, std::chrono::milliseconds(300));
  EXPECT_EQ(lireFichier(programme), "nouveau");
  EXPECT_EQ(Droits(programme), fs::perms(0755));
  ASSERT_EQ(processus.demarrages.size(), 1u);
  EXPECT_EQ(processus.demarrages[0].programme, programme);
  EXPECT_TRUE(processus.demarrages[0].arguments.empty());
  EXPECT_EQ(processus.demarrages[0].contenu, "nouveau");
  EXPECT_TRUE(fs::exists(dossier / "oblitrix2")) << "kept until the next update deletes it";
  EXPECT_EQ(processus.terminaisons, 0);
}

TEST(ModeRelance, SansAutreInstanceLaCopieSuitAussitot)
{
  DossierTemporaire dossier;
  dossier.ecrire("oblitrix", "ancien");
  dossier.ecrire("oblitrix2", "nouveau");
  InstanceFictive instance(0);
  test::ProcessusFictif processus;
  ExecuterRelance(dossier / "oblitrix2", instance, processus);
  EXPECT_EQ(instance.attenteTotale, std::chrono::milliseconds(0));
  EXPECT_EQ(lireFichier(dossier / "oblitrix"), "nouveau");
}

TEST(ModeRelance, AttenteBorneeATrenteSecondes)
{
  DossierTemporaire dossier;
  dossier.ecrire("oblitrix", "ancien");
  dossier.ecrire("oblitrix2", "nouveau");
  InstanceFictive instance(-1);
  test::ProcessusFictif processus;
  const IssueRelance issue = ExecuterRelance(dossier / "oblitrix2", instance, processus);
  EXPECT_FALSE(issue.instanceTerminee);
  EXPECT_EQ(instance.attenteTotale, std::chrono::seconds(30));
  EXPECT_EQ(processus.demarrages.size(), 1u);
}

TEST(ModeRelance, CopieImpossibleDemarreLAncienProgramme)
{
  struct Cas
  {
    const char* description;
    std::function<void(const DossierTemporaire&)> preparer;
  };
  const Cas cas[] = {
      {"nouveau fichier absent", [](const DossierTemporaire&) {}},
      {"nouveau fichier vide", [](const DossierTemporaire& d) { d.ecrire("oblitrix2", ""); }},
      {"nouveau fichier est un dossier",
       [](const DossierTemporaire& d) { fs::create_directory(d / "oblitrix2"); }},
  };
  for (const Cas& c : cas) {
    DossierTemporaire dossier;
    const fs::path programme = dossier.ecrire("oblitrix", "ancien");
    fs::permissions(programme, fs::perms(0750), fs::perm_options::replace);
    c.preparer(dossier);
    InstanceFictive instance(0);
    test::ProcessusFictif processus;
    const IssueRelance issue = ExecuterRelance(dossier / "oblitrix2", instance, processus);
    EXPECT_FALSE(issue.copie) << c.description;
    EXPECT_EQ(lireFichier(programme), "ancien") << c.description;
    EXPECT_EQ(Droits(programme), fs::perms(0750)) << c.description;
    ASSERT_EQ(processus.demarrages.size(), 1u) << c.description;
    EXPECT_EQ(processus.demarrages[0].programme, programme) << c.description;
    EXPECT_FALSE(fs::exists(dossier / "oblitrix.relance~")) << c.description;
  }
}

TEST(ModeRelance, DroitsDuNouveauFichierQuandLeProgrammeManque)
{
  DossierTemporaire dossier;
  const fs::path nouveau = dossier.ecrire("oblitrix2", "nouveau");
  fs::permissions(nouveau, fs::perms(0644), fs::perm_options::replace);
  ASSERT_TRUE(RemplacerProgramme(nouveau, dossier / "oblitrix"));
  EXPECT_EQ(Droits(dossier / "oblitrix"), fs::perms(0744));
}

} // namespace
} // namespace oblitrix
