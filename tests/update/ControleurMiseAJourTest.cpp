#include <filesystem>

#include <QApplication>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sodium.h>

#include "ServeurMaj.h"
#include "app/BoiteMessage.h"
#include "app/ControleurMiseAJour.h"
#include "app/Demarrage.h"
#include "app/EtatApplication.h"
#include "app/FrmTimbres.h"
#include "app/OngletAPropos.h"
#include "app/Parametres.h"
#include "support/DossierTemporaire.h"
#include "tariffs/Tarifs.h"
#include "update/plateforme/SignatureSodium.h"
#include "update/plateforme/TransfertQt.h"

namespace oblitrix {
namespace {

namespace fs = std::filesystem;
using test::DossierTemporaire;
using test::lireFichier;
using test::ServeurMaj;

// One application without a display, its settings in a folder of its own.
QApplication& Application()
{
  static QTemporaryDir configuration;
  static QApplication* application = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_CONFIG_HOME", configuration.path().toUtf8());
    Parametres::utiliserDossier(configuration.path());
    static int argc = 1;
    static char nom[] = "test_update_fenetre";
    static char* argv[] = {nom, nullptr};
    auto* a = new QApplication(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    PreparerApplication();
    // A day in the year of the shipped tariffs: no run depends on the real date.
    FrmTimbres::remplacerHorloge([] { return DateCivile{2026, 6, 15}; });
    return a;
  }();
  return *application;
}

std::string Cle(const char* nom)
{
  std::string cle = lireFichier(test::dossierFixtures() / "update" / nom);
  while (!cle.empty() && (cle.back() == '\n' || cle.back() == '\r'))
    cle.pop_back();
  return cle;
}

// What the window shows at the moment each transfer starts.
struct Instantane
{
  std::string fichier;
  QString legende;
  bool pointeurOccupe;
};

class TransfertObserve : public Transfert
{
public:
  TransfertObserve(QPushButton* bouton, std::vector<Instantane>& instantanes)
    : bouton_(bouton), instantanes_(instantanes)
  {
  }
  ReponseTransfert Telecharger(const std::string& adresse, const Identifiants& identifiants) override
  {
    const QCursor* pointeur = QApplication::overrideCursor();
    instantanes_.push_back({adresse.substr(adresse.rfind('/') + 1), bouton_->text(),
                            pointeur != nullptr && pointeur->shape() == Qt::WaitCursor});
    return reel_.Telecharger(adresse, identifiants);
  }

private:
  QPushButton* bouton_;
  std::vector<Instantane>& instantanes_;
  TransfertQt reel_;
};

class Connecte : public EtatConnexion
{
public:
  bool EstConnecte(const std::string&) override { return true; }
};

struct Demarrages
{
  std::vector<fs::path> programmes;
  int terminaisons = 0;
};

class ProcessusObserve : public Processus
{
public:
  explicit ProcessusObserve(Demarrages& d) : d_(d) {}
  bool Demarrer(const fs::path& programme, const std::vector<std::string>&) override
  {
    d_.programmes.push_back(programme);
    return true;
  }
  void Terminer() override { ++d_.terminaisons; }

private:
  Demarrages& d_;
};

class ControleurMiseAJourTest : public ::testing::Test
{
protected:
  ControleurMiseAJourTest() : serveur(ServeurMaj::Authentification::Basic, "postier", "s3cret")
  {
    Application();
    EXPECT_GE(sodium_init(), 0);
    BoiteMessage::oublier();
    donnees.copierDonneesLivrees();
    Parametres::ecrire(Reglage::AdresseMaj, QString::fromStdString(serveur.adresse()));
    etat.VersionAppli = QStringLiteral("1.1.4");
    etat.NomUtilisateur = QStringLiteral("postier");
    etat.MotDePasse = QStringLiteral("s3cret");
    fenetre = std::make_unique<FrmTimbres>(etat, donnees.chemin());
    EXPECT_TRUE(fenetre->initialiser());
    fenetre->ongletAPropos()->setIdentifiants(etat.NomUtilisateur, etat.MotDePasse);
    bouton = fenetre->findChild<QPushButton*>(QStringLiteral("RechercherNouvelleVersion"));
    EXPECT_NE(bouton, nullptr);

    ControleurMiseAJour::Services services;
    services.transfert = std::make_unique<TransfertObserve>(bouton, instantanes);
    services.connexion = std::make_unique<Connecte>();
    services.signature = std::make_unique<SignatureSodium>(Cle("cle-test.pub"));
    services.processus = std::make_unique<ProcessusObserve>(demarrages);
    fs::create_directory(donnees / "bin");
    services.executable = donnees.ecrire("bin/oblitrix", "programme 1.1.4");
    controleur = std::make_unique<ControleurMiseAJour>(*fenetre, etat, donnees.chemin(), std::move(services));
  }

  void OffrirDonnees(const std::string& date) { serveur.offrirDonnees(donnees.chemin(), date); }

  ServeurMaj serveur;
  DossierTemporaire donnees;
  EtatApplication etat;
  std::unique_ptr<FrmTimbres> fenetre;
  QPushButton* bouton = nullptr;
  std::vector<Instantane> instantanes;
  Demarrages demarrages;
  std::unique_ptr<ControleurMiseAJour> controleur;
};

TEST_F(ControleurMiseAJourTest, LegendesEtPointeurSuiventLesEtapes)
{
  serveur.fichier("timbres.maj", "1.1.4\r\nTarifs au 1er juillet 2026\r\n");
  OffrirDonnees("Tarifs au 1er juillet 2026");
  ASSERT_TRUE(bouton->isEnabled());
  EXPECT_EQ(bouton->text(), QStringLiteral("Lancer la mise à jour"));

  bouton->click();

  ASSERT_EQ(instantanes.size(), 7u);
  EXPECT_EQ(instantanes[0].fichier, "timbres.maj");
  EXPECT_EQ(instantanes[0].legende, QStringLiteral("Lancer la mise à jour"));
  for (std::size_t i = 0; i < instantanes.size(); ++i) {
    EXPECT_TRUE(instantanes[i].pointeurOccupe) << instantanes[i].fichier;
    if (i > 0) {
      EXPECT_EQ(instantanes[i].legende, QStringLiteral("Recherche en cours")) << instantanes[i].fichier;
    }
  }
  EXPECT_EQ(bouton->text(), QStringLiteral("Rechercher une nouvelle version"));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(fenetre->tarifs().Datetarif, "Tarifs au 1er juillet 2026") << "the window's tables read again";
  EXPECT_TRUE(BoiteMessage::traces().isEmpty());
}

TEST_F(ControleurMiseAJourTest, RefusAfficheLeMessageDErreur)
{
  serveur.fichier("timbres.maj", "1.1.4\r\nx\r\n");
  etat.MotDePasse = QStringLiteral("mauvais");
  BoiteMessage::definirProchaineReponse(QMessageBox::Ok);
  bouton->click();

  ASSERT_EQ(BoiteMessage::traces().size(), 1);
  const BoiteMessage::Trace& trace = BoiteMessage::traces().front();
  EXPECT_EQ(trace.icone, QMessageBox::Critical);
  EXPECT_EQ(trace.titre, QStringLiteral("Mise à jour impossible"));
  EXPECT_EQ(trace.texte,
            QStringLiteral("Vous ne disposez pas des codes d'accès nécessaires pour obtenir la mise à jour"));
  EXPECT_EQ(bouton->text(), QStringLiteral("Rechercher une nouvelle version"));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(instantanes.size(), 1u);
}

TEST_F(ControleurMiseAJourTest, NouvelleVersionFermeLaFenetreEnSauvantLeStock)
{
  serveur.fichier("timbres.maj", "1.2.0\r\n" + fenetre->tarifs().Datetarif + "\r\n");
  const std::string programme = "programme 1.2.0";
  serveur.fichier("oblitrix.exe", programme);
  unsigned char secrete[crypto_sign_SECRETKEYBYTES];
  const std::string hex = Cle("cle-test.sec");
  ASSERT_EQ(sodium_hex2bin(secrete, sizeof secrete, hex.data(), hex.size(), nullptr, nullptr, nullptr), 0);
  unsigned char signature[crypto_sign_BYTES];
  crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(programme.data()),
                       programme.size(), secrete);
  serveur.fichier("oblitrix.exe.sig", std::string(reinterpret_cast<const char*>(signature), sizeof signature));
  fs::remove(donnees / "timbres.txt");

  bouton->click();

  EXPECT_TRUE(fenetre->fermee()) << "the closing sequence ran";
  EXPECT_TRUE(fs::exists(donnees / "timbres.txt")) << "the stock was saved";
  ASSERT_EQ(demarrages.programmes.size(), 1u);
  EXPECT_EQ(demarrages.programmes[0], donnees / "bin" / "oblitrix2");
  EXPECT_EQ(demarrages.terminaisons, 1);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(MotDePasseEnregistre, AllerRetourSansLeMotDePasseEnClair)
{
  Application();
  const QString fichier = QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("TIMBRES"),
                                    QStringLiteral("TIMBRES"))
                            .fileName();
  for (const QString& motDePasse : {QStringLiteral("s3cret-postal"), QStringLiteral("Hélène €")}) {
    Parametres::ecrireMotDePasse(motDePasse);
    EXPECT_EQ(Parametres::lireMotDePasse(), motDePasse);
    const std::string contenu = lireFichier(fichier.toStdString());
    EXPECT_NE(contenu.find("MOTPASSE="), std::string::npos) << contenu;
    EXPECT_EQ(contenu.find(motDePasse.toStdString()), std::string::npos) << contenu;
  }
  Parametres::ecrire(Reglage::MotDePasse, QStringLiteral("pas une forme protégée"));
  EXPECT_EQ(Parametres::lireMotDePasse(), QString());
}

} // namespace
} // namespace oblitrix
