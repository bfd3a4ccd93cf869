#include "ApplicationTest.h"

#include "app/Parametres.h"
#include "support/DossierTemporaire.h"

#include <QSettings>

namespace oblitrix {
namespace {

class ParametresTest : public ::testing::Test
{
protected:
  void SetUp() override { Parametres::utiliserDossier(QString::fromStdString(dossier.chemin().string())); }

  QString fichier() const { return QString::fromStdString((dossier / "TIMBRES/TIMBRES.conf").string()); }

  test::DossierTemporaire dossier;
};

TEST_F(ParametresTest, EmptyStoreGivesTheDefaultsOfTheTable)
{
  struct Cas
  {
    Reglage reglage;
    const char* section;
    const char* cle;
    QString defaut;
  };
  const Cas cas[] = {
      {Reglage::PositionHaut, "POSITION", "TOPTIMBRES", ""},
      {Reglage::PositionGauche, "POSITION", "LEFTTIMBRES", ""},
      {Reglage::BoutonsSonores, "GENERAL", "BOUTON", "1"},
      {Reglage::LancementAuto, "GENERAL", "LANCEMENT", "0"},
      {Reglage::Utilisateur, "MAJ", "UTILISATEUR", ""},
      {Reglage::MotDePasse, "MAJ", "MOTPASSE", ""},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.cle);
    EXPECT_STREQ(Parametres::definition(c.reglage).section, c.section);
    EXPECT_STREQ(Parametres::definition(c.reglage).cle, c.cle);
    EXPECT_EQ(Parametres::lire(c.reglage), c.defaut);
  }
  EXPECT_TRUE(Parametres::lireDrapeau(Reglage::BoutonsSonores));
  EXPECT_FALSE(Parametres::lireDrapeau(Reglage::LancementAuto));
  EXPECT_EQ(Parametres::lireMotDePasse(), QString());
  EXPECT_EQ(Parametres::lire(Reglage::PositionHaut, QStringLiteral("1234")), "1234");
}

TEST_F(ParametresTest, AFlagIsOnOnlyForTheTextOne)
{
  const std::pair<const char*, bool> cas[] = {{"1", true},     {"0", false},  {"-1", false}, {"True", false},
                                              {"", false},     {" 1", false}, {"11", false}, {"1.0", false}};
  for (const auto& [texte, attendu] : cas) {
    SCOPED_TRACE(texte);
    Parametres::ecrire(Reglage::BoutonsSonores, QString::fromLatin1(texte));
    EXPECT_EQ(Parametres::lireDrapeau(Reglage::BoutonsSonores), attendu);
  }
}

TEST_F(ParametresTest, SettingsLandInTheTimbresFileBySectionAndKey)
{
  Parametres::ecrireDrapeau(Reglage::BoutonsSonores, false);
  Parametres::ecrireDrapeau(Reglage::LancementAuto, true);
  Parametres::ecrire(Reglage::PositionGauche, QStringLiteral("1500"));
  Parametres::ecrire(Reglage::Utilisateur, QStringLiteral("Hélène"));

  QSettings fichierIni(fichier(), QSettings::IniFormat);
  EXPECT_EQ(fichierIni.value("GENERAL/BOUTON").toString(), "0");
  EXPECT_EQ(fichierIni.value("GENERAL/LANCEMENT").toString(), "1");
  EXPECT_EQ(fichierIni.value("POSITION/LEFTTIMBRES").toString(), "1500");
  EXPECT_EQ(fichierIni.value("MAJ/UTILISATEUR").toString(), "Hélène");
}

TEST_F(ParametresTest, ThePasswordComesBackAsTyped)
{
  for (const QString& motDePasse : {QStringLiteral("s3cret"), QStringLiteral("àé ç€ \"'"), QString()}) {
    Parametres::ecrireMotDePasse(motDePasse);
    EXPECT_EQ(Parametres::lireMotDePasse(), motDePasse);
  }
}

} // namespace
} // namespace oblitrix
