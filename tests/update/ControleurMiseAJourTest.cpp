// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ControleurMiseAJour.h"

#include "ServeurMaj.h"
#include "app/BoiteMessage.h"
#include "app/Demarrage.h"
#include "app/EtatApplication.h"
#include "app/FrmTimbres.h"
#include "app/OngletAPropos.h"
#include "app/Parametres.h"
#include "support/ApplicationTest.h"
#include "support/ConnexionFictive.h"
#include "support/DossierTemporaire.h"
#include "support/ProcessusFictif.h"
#include "tariffs/Tarifs.h"
#include "update/plateforme/SignatureSodium.h"
#include "update/plateforme/TransfertQt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sodium.h>
#include <sstream>

namespace oblitrix {
namespace {

namespace fs = std::filesystem;
using test::DossierTemporaire;
using test::lireFichier;
using test::ServeurMaj;

// Reads a key fixture and strips every trailing '\n' or '\r', so a key file saved with a Unix or
// Windows line ending yields the same key text; an empty file gives an empty string.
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
  // Last path segment of the requested address, e.g. "timbres.maj".
  std::string fichier;
  // The update button's caption, with line breaks turned into spaces.
  QString legende;
  // True only when the top override cursor is the wait cursor.
  bool pointeurOccupe;
};

// The button's caption as read, whether on one line or wrapped on two.
QString legende(const QAbstractButton* bouton)
{
  // Replaces each '\n' with a space, so a caption that wraps as "Recherche\nen cours" compares
  // equal to "Recherche en cours".
  return bouton->text().replace(QLatin1Char('\n'), QLatin1Char(' '));
}

// Stands in for the controller's transfer service: it records what the window shows as each
// download starts, then hands the request to a real TransfertQt so the test server still answers.
class TransfertObserve : public Transfert
{
public:
  // Keeps a reference to the fixture's vector, so that vector must outlive this object.
  TransfertObserve(QAbstractButton* bouton, std::vector<Instantane>& instantanes)
      : bouton_(bouton), instantanes_(instantanes)
  {
  }
  ReponseTransfert Telecharger(const std::string& adresse, const Identifiants& identifiants,
                               SuiviTransfert& suivi) override
  {
    // overrideCursor() gives the top of the application's override stack, or null when none is
    // set.
    const QCursor* pointeur = QApplication::overrideCursor();
    // rfind finds the last '/', so ".../timbres/timbres.maj" gives "timbres.maj"; with no '/',
    // npos + 1 wraps to 0 and the whole address is kept.
    instantanes_.push_back({adresse.substr(adresse.rfind('/') + 1), legende(bouton_),
                            pointeur != nullptr && pointeur->shape() == Qt::WaitCursor});
    // The snapshot is taken before delegating, so it shows the window as the transfer begins, not
    // as it ends.
    return reel_.Telecharger(adresse, identifiants, suivi);
  }

private:
  QAbstractButton* bouton_;
  std::vector<Instantane>& instantanes_;
  TransfertQt reel_;
};

class ControleurMiseAJourTest : public ::testing::Test
{
protected:
  // The server asks for Basic authentication with the same user and password the fixture puts in
  // the application state below.
  ControleurMiseAJourTest() : serveur(ServeurMaj::Authentification::Basic, "postier", "s3cret")
  {
    // sodium_init returns 0 on first success and 1 if already initialised; only a negative value
    // means failure.
    EXPECT_GE(sodium_init(), 0);
    // Clears earlier message traces and keeps boxes from being shown, so a run never waits on a
    // dialog and each test counts only its own messages.
    BoiteMessage::oublier();
    BoiteMessage::setSansAffichage(true);
    donnees.copierDonneesLivrees();
    // The update address must be written before the window and controller are built.
    Parametres::ecrire(Reglage::AdresseMaj, QString::fromStdString(serveur.adresse()));
    etat.VersionAppli = QStringLiteral("1.1.4");
    etat.NomUtilisateur = QStringLiteral("postier");
    etat.MotDePasse = QStringLiteral("s3cret");
    fenetre = std::make_unique<FrmTimbres>(etat, donnees.chemin());
    EXPECT_TRUE(fenetre->initialiser());
    // The About tab gets the credentials separately from the application state.
    fenetre->ongletAPropos()->setIdentifiants(etat.NomUtilisateur, etat.MotDePasse);
    // The button is found by its object name; every test drives the update by clicking it.
    bouton = fenetre->findChild<QAbstractButton*>(QStringLiteral("RechercherNouvelleVersion"));
    EXPECT_NE(bouton, nullptr);

    ControleurMiseAJour::Services services;
    // The observer shares the button and the snapshot vector with the fixture, so tests can
    // inspect what each transfer saw.
    services.transfert = std::make_unique<TransfertObserve>(bouton, instantanes);
    services.connexion = std::make_unique<test::ConnexionFictive>();
    // Public half of the test key pair; Decrire signs with the matching secret key, so
    // descriptions from the test server pass the signature check.
    services.signature = std::make_unique<SignatureSodium>(Cle("cle-test.pub"));
    auto fictif = std::make_unique<test::ProcessusFictif>();
    // The raw pointer is taken before ownership moves to the services, so tests can later read
    // what the fake process recorded.
    processus = fictif.get();
    services.processus = std::move(fictif);
    // The current program is a small file at bin/oblitrix whose content names version 1.1.4; a new
    // version is expected to be launched from the same bin folder.
    fs::create_directory(donnees / "bin");
    services.executable = donnees.ecrire("bin/oblitrix", "programme 1.1.4");
    // Built last, once the window and every service exist, since it receives both.
    controleur = std::make_unique<ControleurMiseAJour>(*fenetre, etat, donnees.chemin(),
                                                       std::move(services));
  }

  // Has the server offer the files of the data folder under the given tariff date.
  void OffrirDonnees(const std::string& date) { serveur.offrirDonnees(donnees.chemin(), date); }
  void Decrire(const std::string& version, const std::string& date)
  {
    // Has the server publish a description of the given program version and tariff date, signed
    // with the test secret key.
    serveur.decrire(version, date, Cle("cle-test.sec"));
  }

  // Members are destroyed in reverse order, so the controller goes first, while the window, button
  // and snapshot vector it uses still exist.
  ServeurMaj serveur;
  DossierTemporaire donnees;
  EtatApplication etat;
  std::unique_ptr<FrmTimbres> fenetre;
  QAbstractButton* bouton = nullptr;
  std::vector<Instantane> instantanes;
  // Owned by the controller.
  test::ProcessusFictif* processus = nullptr;
  // Declared last so it is destroyed first; the processus pointer is valid only while it lives.
  std::unique_ptr<ControleurMiseAJour> controleur;
};

// Same program version, newer tariffs: a run that installs data only, checked step by step through
// the caption and cursor.
TEST_F(ControleurMiseAJourTest, LegendesEtPointeurSuiventLesEtapes)
{
  OffrirDonnees("Tarifs au 1er juillet 2026");
  Decrire("1.1.4", "Tarifs au 1er juillet 2026");
  ASSERT_TRUE(bouton->isEnabled());
  EXPECT_EQ(legende(bouton), QStringLiteral("Lancer la mise à jour"));

  // The click runs the whole update before returning; every check below relies on the run having
  // ended.
  bouton->click();

  // This scenario downloads eight files; the first is the description, fetched while the caption
  // still shows its starting text.
  ASSERT_EQ(instantanes.size(), 8u);
  EXPECT_EQ(instantanes[0].fichier, "timbres.maj");
  EXPECT_EQ(instantanes[0].legende, QStringLiteral("Lancer la mise à jour"));
  // Each transfer starts under the wait cursor, and every one after the first starts with the busy
  // caption.
  for (std::size_t i = 0; i < instantanes.size(); ++i) {
    EXPECT_TRUE(instantanes[i].pointeurOccupe) << instantanes[i].fichier;
    if (i > 0) {
      EXPECT_EQ(instantanes[i].legende, QStringLiteral("Recherche en cours"))
          << instantanes[i].fichier;
    }
  }
  EXPECT_EQ(legende(bouton), QStringLiteral("Rechercher une nouvelle version"));
  // The override cursor is popped once the run ends.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(fenetre->tarifs().Datetarif, "Tarifs au 1er juillet 2026")
      << "the window's tables read again";
  // Exactly one message: the closing report, whose folder name carries today's date in ISO form
  // (AAAA-MM-JJ).
  ASSERT_EQ(BoiteMessage::traces().size(), 1);
  EXPECT_EQ(BoiteMessage::traces().front().icone, QMessageBox::Information);
  // A folder from before the record of installed sets: the old set is kept aside, and said.
  EXPECT_EQ(BoiteMessage::traces().front().texte,
            QStringLiteral("Les nouveaux tarifs (« Tarifs au 1er juillet 2026 ») sont en place. "
                           "Vos tarifs précédents sont gardés dans le dossier « "
                           "tarifs-remplaces-%1 » du dossier des données.")
                .arg(QDate::currentDate().toString(Qt::ISODate)));
  EXPECT_EQ(fenetre->findChild<QProgressDialog*>(), nullptr)
      << "the progress box goes with the run";
}

// Every way a run ends says so in the window, in French.
TEST_F(ControleurMiseAJourTest, UnMessageAChaqueIssue)
{
  // Opens a server, keeps its port number, then lets it close, so the port is likely to refuse
  // connections.
  int portFerme = 0;
  {
    ServeurMaj ferme(ServeurMaj::Authentification::Aucune, "", "");
    portFerme = std::stoi(ferme.adresse().substr(17));
  }
  struct Cas
  {
    const char* description;
    std::function<void()> preparer;
    QMessageBox::Icon icone;
    QString texte;
  };
  // The installed tariff date: describing it back makes the "à jour" case find nothing new.
  const std::string date = fenetre->tarifs().Datetarif;
  const Cas cas[] = {
      {"à jour", [&] { Decrire("1.1.4", date); }, QMessageBox::Information,
       QStringLiteral("sont à jour : rien n'a été modifié")},
      {"serveur injoignable",
       [&] {
         Parametres::ecrire(Reglage::AdresseMaj,
                            QStringLiteral("http://127.0.0.1:%1/timbres").arg(portFerme));
       },
       QMessageBox::Critical, QStringLiteral("Le serveur de mise à jour ne répond pas")},
      {"refus sans page", [&] { serveur.fichier("timbres.maj", "", 401); }, QMessageBox::Critical,
       QStringLiteral("Vous ne disposez pas des codes d'accès nécessaires")},
      {"refus avec une page",
       [&] { serveur.fichier("timbres.maj", "<html><body>Refusé</body></html>", 403); },
       QMessageBox::Critical, QStringLiteral("Vous ne disposez pas des codes d'accès nécessaires")},
      {"données refusées",
       [&] {
         OffrirDonnees("Tarifs au 1er juillet 2026");
         // A tariff file cut down to a date and one header line, which the update must refuse.
         serveur.fichier("lverte.txt", "Tarifs au 1er juillet 2026\r\nPoids\r\n");
         Decrire("1.1.4", "Tarifs au 1er juillet 2026");
       },
       QMessageBox::Critical,
       QStringLiteral("Le fichier « lverte.txt » proposé par le serveur a été refusé")},
      {"description non signée", [&] { serveur.fichier("timbres.maj.sig", "", 404); },
       QMessageBox::Critical, QStringLiteral("n'est pas signée par l'éditeur")},
      {"adresse en clair",
       [&] {
         // A plain-http address must be rejected before anything is fetched.
         Parametres::ecrire(Reglage::AdresseMaj, QStringLiteral("http://www.oblitrix.fr/timbres"));
       },
       QMessageBox::Critical, QStringLiteral("doit commencer par https://")},
  };
  // Kept to prove afterwards that no failing case touched the installed file.
  const std::string lverte = lireFichier(donnees / "lverte.txt");
  for (const Cas& c : cas) {
    // Each case starts from the test server's address with no signature file, so one case's setup
    // does not leak into the next.
    Parametres::ecrire(Reglage::AdresseMaj, QString::fromStdString(serveur.adresse()));
    serveur.retirer("timbres.maj.sig");
    c.preparer();
    // Traces are cleared after preparation, so exactly one message per click is expected.
    BoiteMessage::oublier();
    BoiteMessage::setSansAffichage(true);
    bouton->click();
    ASSERT_EQ(BoiteMessage::traces().size(), 1) << c.description;
    const BoiteMessage::Trace& trace = BoiteMessage::traces().front();
    EXPECT_EQ(trace.icone, c.icone) << c.description;
    // Only part of each message is compared, so the surrounding wording may change.
    EXPECT_TRUE(trace.texte.contains(c.texte))
        << c.description << ": " << trace.texte.toStdString();
    // The wait cursor is removed on every failure path too.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << c.description;
  }
  // After all cases the installed data file and the window's tariff date are unchanged.
  EXPECT_EQ(lireFichier(donnees / "lverte.txt"), lverte);
  EXPECT_EQ(fenetre->tarifs().Datetarif, date);
}

// The progress box names the file and how much came; its button stops the run at once.
TEST_F(ControleurMiseAJourTest, ProgressionEtAnnulation)
{
  // The server never answers the description, so the run waits until it is cancelled.
  serveur.silencieux("timbres.maj");
  QString etiquette;
  bool visible = false;
  // The timer fires during the run, while its event loop is turning; it reads the progress box and
  // clicks its only push button; if the box is missing, the checks on visible and etiquette fail
  // instead.
  QTimer::singleShot(300, [&] {
    auto* progression =
        fenetre->findChild<QProgressDialog*>(QStringLiteral("ProgressionMiseAJour"));
    if (progression == nullptr)
      return;
    visible = progression->isVisible();
    etiquette = progression->labelText();
    auto* annuler = progression->findChild<QPushButton*>();
    if (annuler != nullptr)
      annuler->click();
  });
  const auto debut = std::chrono::steady_clock::now();
  bouton->click();
  // Cancelling must end the run at once, not after a network timeout.
  EXPECT_LT(std::chrono::steady_clock::now() - debut, std::chrono::seconds(5));

  EXPECT_TRUE(visible);
  EXPECT_TRUE(etiquette.contains(QStringLiteral("serveur"))) << etiquette.toStdString();
  ASSERT_EQ(BoiteMessage::traces().size(), 1);
  EXPECT_EQ(BoiteMessage::traces().front().texte,
            QStringLiteral("Mise à jour annulée : rien n'a été modifié."));
  EXPECT_EQ(legende(bouton), QStringLiteral("Rechercher une nouvelle version"));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ControleurMiseAJourTest, ProgressionNommeLeFichier)
{
  OffrirDonnees("Tarifs au 1er juillet 2026");
  Decrire("1.1.4", "Tarifs au 1er juillet 2026");
  QStringList etiquettes;
  // A zero-interval timer fires on each pass of the event loop, sampling the progress label
  // throughout the run.
  QTimer sonde;
  QObject::connect(&sonde, &QTimer::timeout, [&] {
    if (auto* p = fenetre->findChild<QProgressDialog*>(QStringLiteral("ProgressionMiseAJour")))
      etiquettes << p->labelText();
  });
  sonde.start(0);
  bouton->click();
  sonde.stop();
  // At least one sampled label must name a file and give a byte count.
  const bool fichierNomme = std::any_of(etiquettes.begin(), etiquettes.end(), [](const QString& e) {
    return e.startsWith(QStringLiteral("Téléchargement de « ")) &&
           e.contains(QStringLiteral(" octets"));
  });
  EXPECT_TRUE(fichierNomme) << etiquettes.join(QStringLiteral(" | ")).toStdString();
}

TEST_F(ControleurMiseAJourTest, LeModuleReseauTransfereDansLaFenetre)
{
  // The window does not link Qt Network: its system transfers come from the update's module,
  // running on the window's own event loop.
  serveur.fichier("essai.txt", "contenu du serveur");
  std::ostringstream erreurs;
  // Builds the real services; any error is written to the stream and shown if no transfer service
  // comes back.
  ControleurMiseAJour::Services services = ControleurMiseAJour::ServicesDuSysteme(erreurs);
  ASSERT_NE(services.transfert, nullptr) << erreurs.str();
  ASSERT_NE(services.connexion, nullptr);
  // Tests that the connection check reaches the local server.
  EXPECT_TRUE(services.connexion->EstConnecte(serveur.adresse()));
  const ReponseTransfert reponse =
      services.transfert->Telecharger(serveur.adresse() + "/essai.txt", {"postier", "s3cret"});
  EXPECT_EQ(reponse.issue, IssueTransfert::Reponse);
  EXPECT_EQ(reponse.statutHttp, 200);
  EXPECT_EQ(reponse.corps, "contenu du serveur");
}

TEST_F(ControleurMiseAJourTest, RefusAfficheLeMessageDErreur)
{
  // The description is served, but the wrong password below makes the server refuse it.
  serveur.fichier("timbres.maj", "1.1.4\r\nx\r\n");
  etat.MotDePasse = QStringLiteral("mauvais");
  // Queues Ok as the answer to the next message box.
  BoiteMessage::definirProchaineReponse(QMessageBox::Ok);
  bouton->click();

  ASSERT_EQ(BoiteMessage::traces().size(), 1);
  const BoiteMessage::Trace& trace = BoiteMessage::traces().front();
  EXPECT_EQ(trace.icone, QMessageBox::Critical);
  EXPECT_EQ(trace.titre, QStringLiteral("Mise à jour impossible"));
  EXPECT_EQ(trace.texte,
            QStringLiteral(
                "Vous ne disposez pas des codes d'accès nécessaires pour obtenir la mise à jour"));
  EXPECT_EQ(legende(bouton), QStringLiteral("Rechercher une nouvelle version"));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // The run stops after the first refused download.
  EXPECT_EQ(instantanes.size(), 1u);
}

TEST_F(ControleurMiseAJourTest, NouvelleVersionFermeLaFenetreEnSauvantLeStock)
{
  const std::string programme = "programme 1.2.0";
  OffrirDonnees(fenetre->tarifs().Datetarif);
  serveur.fichier("oblitrix.exe", programme);
  Decrire("1.2.0", fenetre->tarifs().Datetarif);
  // The stock file is deleted so that its return proves the window saved it while closing.
  fs::remove(donnees / "timbres.txt");

  bouton->click();

  EXPECT_TRUE(fenetre->fermee()) << "the closing sequence ran";
  EXPECT_TRUE(fs::exists(donnees / "timbres.txt")) << "the stock was saved";
  ASSERT_EQ(processus->demarrages.size(), 1u);
  // The new program is launched from bin/oblitrix2, beside the current one.
  EXPECT_EQ(processus->demarrages[0].programme, donnees / "bin" / "oblitrix2");
  EXPECT_EQ(processus->terminaisons, 1);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  ASSERT_FALSE(BoiteMessage::traces().isEmpty());
  EXPECT_TRUE(BoiteMessage::traces().front().texte.contains(
      QStringLiteral("La nouvelle version 1.2.0 va être installée")));
}

// A newer program with the same tariff date, and a price the user changed since the set was
// installed: the window asks before replacing his tariffs. No keeps them (the program is still
// installed); yes installs the server's and keeps his in tarifs-remplaces-AAAA-MM-JJ.
class TarifsModifiesFenetre : public ControleurMiseAJourTest,
                              public ::testing::WithParamInterface<bool>
{
};

TEST_P(TarifsModifiesFenetre, QuestionAvantDeRemplacer)
{
  // The parameter is the answer given to the question: true for Yes, false for No.
  const bool oui = GetParam();
  const std::string date = "Tarifs au 1er juillet 2026";
  OffrirDonnees(date);
  Decrire("1.1.4", date);
  // The first run installs this date's set, so later changes count as changes since installation.
  bouton->click();
  ASSERT_EQ(fenetre->tarifs().Datetarif, date);
  const std::string servi = lireFichier(donnees / "lrapide.txt");
  // Removes the folder the first run kept aside, so only folders made by the second run are
  // counted below.
  for (const auto& entree : fs::directory_iterator(donnees.chemin()))
    if (entree.path().filename().string().starts_with("tarifs-remplaces-"))
      fs::remove_all(entree.path()); // the shipped set, kept by the first update

  std::string modifie = servi;
  // Replaces the six characters of a tab-framed "3,47" cell; if the served file lacks that cell,
  // find returns npos and replace throws std::out_of_range.
  modifie.replace(modifie.find("\t3,47\t"), 6, "\t3,99\t");
  donnees.ecrire("lrapide.txt", modifie);
  serveur.fichier("oblitrix.exe", "programme 1.2.0");
  Decrire("1.2.0", date);
  BoiteMessage::oublier();
  // Queues the user's answer to the question the second run will ask.
  BoiteMessage::definirProchaineReponse(oui ? QMessageBox::Yes : QMessageBox::No);

  bouton->click();

  ASSERT_FALSE(BoiteMessage::traces().isEmpty());
  const BoiteMessage::Trace& question = BoiteMessage::traces().front();
  EXPECT_EQ(question.icone, QMessageBox::Question);
  EXPECT_TRUE(question.texte.startsWith(
      QStringLiteral("Vous avez modifié vos tarifs depuis leur installation : lrapide.txt.")))
      << question.texte.toStdString();
  EXPECT_TRUE(question.texte.contains(QStringLiteral("« tarifs-remplaces-")))
      << question.texte.toStdString();
  std::vector<fs::path> gardes;
  for (const auto& entree : fs::directory_iterator(donnees.chemin()))
    if (entree.path().filename().string().starts_with("tarifs-remplaces-"))
      gardes.push_back(entree.path());
  if (oui) {
    EXPECT_EQ(lireFichier(donnees / "lrapide.txt"), servi);
    ASSERT_EQ(gardes.size(), 1u);
    EXPECT_EQ(lireFichier(gardes[0] / "lrapide.txt"), modifie);
  } else {
    EXPECT_EQ(lireFichier(donnees / "lrapide.txt"), modifie);
    EXPECT_TRUE(gardes.empty());
  }
  // The new program is started whichever answer is given.
  EXPECT_EQ(processus->demarrages.size(), 1u) << "the new program installed either way";
}

// Names the two cases "Non" and "Oui" in the test output.
INSTANTIATE_TEST_SUITE_P(Reponses, TarifsModifiesFenetre, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("Oui") : std::string("Non");
                         });

TEST(MotDePasseEnregistre, AllerRetourSansLeMotDePasseEnClair)
{
  // Locates the native settings file for the user scope, where the password is written.
  const QString fichier = QSettings(QSettings::NativeFormat, QSettings::UserScope,
                                    QStringLiteral("TIMBRES"), QStringLiteral("TIMBRES"))
                              .fileName();
  // The second password has non-ASCII characters, so the check covers them too.
  for (const QString& motDePasse : {QStringLiteral("s3cret-postal"), QStringLiteral("Hélène €")}) {
    Parametres::ecrireMotDePasse(motDePasse);
    EXPECT_EQ(Parametres::lireMotDePasse(), motDePasse);
    const std::string contenu = lireFichier(fichier.toStdString());
    EXPECT_NE(contenu.find("MOTPASSE="), std::string::npos) << contenu;
    // toStdString gives UTF-8, so the clear text is sought in the file as UTF-8 bytes.
    EXPECT_EQ(contenu.find(motDePasse.toStdString()), std::string::npos) << contenu;
  }
  // A stored value not in the protected form reads back as an empty string.
  Parametres::ecrire(Reglage::MotDePasse, QStringLiteral("pas une forme protégée"));
  EXPECT_EQ(Parametres::lireMotDePasse(), QString());
}

} // namespace
} // namespace oblitrix
