#include <filesystem>
#include <string>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include "FichiersMalformes.h"
#include "support/DossierTemporaire.h"

// oblitrix-cli over spoiled data files: it works with what it could read, or stops with its
// message naming the file, and never crashes.
namespace oblitrix {
namespace {

namespace fs = std::filesystem;
using namespace test;

QCoreApplication& Application()
{
  static int argc = 1;
  static char nom[] = "test_robustesse_cli";
  static char* argv[] = {nom, nullptr};
  static QCoreApplication application(argc, argv);
  return application;
}

struct Execution
{
  bool plantage = true;
  int statut = -1;
  std::string erreurs;
};

Execution Lancer(const DossierTemporaire& donnees, const QStringList& commande)
{
  Application();
  DossierTemporaire configuration;
  QProcess processus;
  QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
  environnement.insert(QStringLiteral("XDG_CONFIG_HOME"), QFile::decodeName(configuration.chemin().c_str()));
  // The caller's locale (French in one of the runs), as long as it reads UTF-8.
  if (!environnement.value(QStringLiteral("LC_ALL"), environnement.value(QStringLiteral("LANG")))
         .contains(QStringLiteral("UTF"), Qt::CaseInsensitive)) {
    environnement.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
  }
  processus.setProcessEnvironment(environnement);
  processus.start(QStringLiteral(OBLITRIX_CLI),
                  QStringList{QStringLiteral("--donnees"), QFile::decodeName(donnees.chemin().c_str())} + commande);
  EXPECT_TRUE(processus.waitForStarted());
  EXPECT_TRUE(processus.waitForFinished(240000));
  return {processus.exitStatus() != QProcess::NormalExit, processus.exitCode(),
          processus.readAllStandardError().toStdString()};
}

class DonneesMalformees : public ::testing::TestWithParam<std::string>
{
};

TEST_P(DonneesMalformees, LaLigneDeCommandeTravailleOuLeDit)
{
  for (const Malformation& malformation : Malformations()) {
    SCOPED_TRACE(malformation.nom);
    DossierTemporaire donnees;
    PreparerDonnees(donnees, GetParam(), malformation);
    const std::string avant = lireFichier(donnees / GetParam());

    for (const QStringList& commande :
         {QStringList{QStringLiteral("solutions"), QStringLiteral("--poids"), QStringLiteral("20")},
          QStringList{QStringLiteral("stock")}}) {
      const Execution execution = Lancer(donnees, commande);
      EXPECT_FALSE(execution.plantage) << execution.erreurs;
      // Refusing the item is fine (a spoiled table offers no price), as long as it is said.
      if (execution.statut != 0) {
        EXPECT_FALSE(execution.erreurs.empty()) << "statut " << execution.statut;
      }
      EXPECT_EQ(execution.erreurs.find("AddressSanitizer"), std::string::npos) << execution.erreurs;
      EXPECT_EQ(execution.erreurs.find("runtime error"), std::string::npos) << execution.erreurs;
    }
    // Reading never writes.
    EXPECT_EQ(lireFichier(donnees / GetParam()), avant);
  }
}

TEST_P(DonneesMalformees, FichierAbsentNommeDansLeMessage)
{
  DossierTemporaire donnees;
  donnees.copierDonneesLivrees();
  fs::remove(donnees / GetParam());

  const Execution execution = Lancer(donnees, {QStringLiteral("tarif")});

  EXPECT_FALSE(execution.plantage);
  if (GetParam() == "timbres.txt") {
    EXPECT_EQ(execution.statut, 0) << execution.erreurs; // no stock is an empty stock
    return;
  }
  EXPECT_EQ(execution.statut, 1);
  EXPECT_NE(execution.erreurs.find("Le fichier " + (donnees / GetParam()).string() + " est introuvable"),
            std::string::npos)
    << execution.erreurs;
}

std::string NomDuFichier(const ::testing::TestParamInfo<std::string>& info)
{
  std::string nom = info.param.substr(0, info.param.find('.'));
  return nom;
}

INSTANTIATE_TEST_SUITE_P(Fichiers, DonneesMalformees, ::testing::ValuesIn(FichiersDeDonnees()), NomDuFichier);

} // namespace
} // namespace oblitrix
