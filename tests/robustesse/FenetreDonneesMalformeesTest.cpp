// SPDX-License-Identifier: GPL-3.0-or-later
#include <memory>
#include <string>

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "FichiersMalformes.h"
#include "app/BoiteMessage.h"
#include "app/Demarrage.h"
#include "app/EtatApplication.h"
#include "app/FrmTimbres.h"
#include "app/Parametres.h"
#include "stock/StockTimbres.h"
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

// Each hostile cell through the window: a tariff cell stops the start with its file, line and
// column; a stock row opens refused, named, shown as read, and goes back to the file unchanged.
class CellulesHostilesFenetre : public ::testing::TestWithParam<CelluleHostile>
{
};

TEST_P(CellulesHostilesFenetre, RefuseeNommeeRienReecrit)
{
  const CelluleHostile& c = GetParam();
  DossierTemporaire donnees;
  donnees.copierDonneesLivrees();
  donnees.ecrire("timbres.txt", StockSain);
  std::string octets = lireFichier(donnees / c.fichier);
  const std::size_t ou = octets.find(c.sain);
  ASSERT_NE(ou, std::string::npos);
  octets.replace(ou, c.sain.size(), c.hostile);
  donnees.ecrire(c.fichier, octets);
  const std::string stockAvant = lireFichier(donnees / "timbres.txt");
  const std::string tarifAvant = lireFichier(donnees / "lrapide.txt");
  const QString nomme =
      QString::fromStdString("Le fichier " + (donnees / c.fichier).string() + c.position);
  BoiteMessage::oublier();

  EtatApplication etat;
  std::unique_ptr<FrmTimbres> fenetre = Main(etat, donnees.chemin());

  if (c.fichier != "timbres.txt") {
    EXPECT_EQ(fenetre, nullptr);
    ASSERT_FALSE(BoiteMessage::traces().isEmpty());
    EXPECT_TRUE(BoiteMessage::traces().back().texte.startsWith(nomme))
        << BoiteMessage::traces().back().texte.toStdString();
  } else {
    ASSERT_NE(fenetre, nullptr);
    bool dit = false;
    for (const BoiteMessage::Trace& trace : BoiteMessage::traces()) {
      dit = dit || (trace.icone == QMessageBox::Warning && trace.texte.startsWith(nomme) &&
                    trace.texte.contains(QStringLiteral("La ligne 1 du stock")));
    }
    EXPECT_TRUE(dit);
    EXPECT_TRUE(fenetre->stock().ligneRefusee(1));
    // 4 × 2,80 F and 5 red stamps at the Lettre verte price: the refused row counts nowhere.
    EXPECT_EQ(fenetre->stock().TotalEuros(), "9,31");
    ASSERT_NE(fenetre->ongletStock(), nullptr);
    const auto* grille = fenetre->findChild<QTableView*>(QStringLiteral("GrilleTimbres"));
    ASSERT_NE(grille, nullptr);
    const auto bulle = [grille](int ligne) {
      return grille->model()->index(ligne, 0).data(Qt::ToolTipRole).toString();
    };
    EXPECT_TRUE(bulle(0).startsWith(QStringLiteral("Ligne refusée"))) << bulle(0).toStdString();
    EXPECT_TRUE(bulle(1).isEmpty());
    fenetre->close();
    fenetre.reset();
  }
  EXPECT_EQ(lireFichier(donnees / "timbres.txt"), stockAvant);
  EXPECT_EQ(lireFichier(donnees / "lrapide.txt"), tarifAvant);
}

INSTANTIATE_TEST_SUITE_P(Cellules, CellulesHostilesFenetre, ::testing::ValuesIn(CellulesHostiles()),
                         [](const ::testing::TestParamInfo<CelluleHostile>& info) {
                           return std::string(info.param.nom);
                         });

std::string NomDuFichier(const ::testing::TestParamInfo<std::string>& info)
{
  return info.param.substr(0, info.param.find('.'));
}

INSTANTIATE_TEST_SUITE_P(Fichiers, FenetreDonneesMalformees,
                         ::testing::ValuesIn(FichiersDeDonnees()), NomDuFichier);

} // namespace
} // namespace oblitrix
