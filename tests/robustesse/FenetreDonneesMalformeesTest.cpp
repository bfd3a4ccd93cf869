// SPDX-License-Identifier: GPL-3.0-or-later
#include <memory>
#include <string>

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "FichiersMalformes.h"
#include "app/BoiteMessage.h"
#include "app/Demarrage.h"
#include "app/EtatApplication.h"
#include "app/FrmTimbres.h"
#include "app/Parametres.h"
#include "support/ApplicationTest.h"
#include "support/DossierTemporaire.h"

// The window over spoiled data files: it opens with what it could read, or stops with its
// message naming the file, and never crashes.
namespace oblitrix {
namespace {

using namespace test;

class FenetreDonneesMalformees : public ::testing::TestWithParam<std::string>
{
};

TEST_P(FenetreDonneesMalformees, DemarreOuDitQuelFichierManque)
{
  for (const Malformation& malformation : Malformations()) {
    SCOPED_TRACE(malformation.nom);
    DossierTemporaire donnees;
    PreparerDonnees(donnees, GetParam(), malformation);
    BoiteMessage::oublier();

    EtatApplication etat;
    std::unique_ptr<FrmTimbres> fenetre = Main(etat, donnees.chemin());

    if (fenetre == nullptr) {
      ASSERT_FALSE(BoiteMessage::traces().isEmpty());
      EXPECT_TRUE(BoiteMessage::traces().back().texte.startsWith("Le fichier "));
      continue;
    }
    const QLineEdit* prix = fenetre->findChild<QLineEdit*>(QStringLiteral("Prix"));
    ASSERT_NE(prix, nullptr);
    EXPECT_FALSE(prix->text().isEmpty()) << "le premier calcul a eu lieu";
    fenetre->close();
    fenetre.reset();
  }
}

std::string NomDuFichier(const ::testing::TestParamInfo<std::string>& info)
{
  return info.param.substr(0, info.param.find('.'));
}

INSTANTIATE_TEST_SUITE_P(Fichiers, FenetreDonneesMalformees,
                         ::testing::ValuesIn(FichiersDeDonnees()), NomDuFichier);

} // namespace
} // namespace oblitrix
