// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ControleurMiseAJour.h"

#include "app/BoiteMessage.h"
#include "app/EtatApplication.h"
#include "app/FrmTimbres.h"
#include "app/OngletAPropos.h"
#include "app/OngletAffranchissement.h"
#include "app/OngletTarifs.h"
#include "app/Parametres.h"
#include "app/SonClic.h"
#include "base/ChargeurModules.h"
#include "stock/DossierOuvert.h"
#include "tariffs/Destinations.h"
#include "tariffs/Tarifs.h"
#include "update/PlateformeMaj.h"
#include "update/plateforme/ReglagesMaj.h"
#include "update/plateforme/RelanceQt.h"
#include "update/plateforme/SignatureSodium.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>

#include <sstream>

namespace oblitrix {

namespace {

QString Texte(const std::string& texte)
{
  return QString::fromStdString(texte);
}

// "12 Ko", "3,4 Mo": sizes as a French reader writes them.
QString Taille(std::int64_t octets)
{
  const QLocale francais(QLocale::French, QLocale::France);
  if (octets < 1024)
    return QStringLiteral("%1 octets").arg(octets);
  if (octets < 1024 * 1024)
    return QStringLiteral("%1 Ko").arg(
        francais.toString(static_cast<double>(octets) / 1024, 'f', 0));
  return QStringLiteral("%1 Mo").arg(
      francais.toString(static_cast<double>(octets) / (1024 * 1024), 'f', 1));
}

// The network side lives in the update's module (Qt Network is not linked into the window, whose
// every start would load it); these hand the calls on to the platform the module made.
class TransfertDuModule : public Transfert
{
public:
  explicit TransfertDuModule(std::shared_ptr<PlateformeMaj> plateforme)
      : plateforme_(std::move(plateforme))
  {
  }
  using Transfert::Telecharger;
  ReponseTransfert Telecharger(const std::string& adresse, const Identifiants& identifiants,
                               SuiviTransfert& suivi) override
  {
    return plateforme_->transfert().Telecharger(adresse, identifiants, suivi);
  }

private:
  std::shared_ptr<PlateformeMaj> plateforme_;
};

class ConnexionDuModule : public EtatConnexion
{
public:
  explicit ConnexionDuModule(std::shared_ptr<PlateformeMaj> plateforme)
      : plateforme_(std::move(plateforme))
  {
  }
  bool EstConnecte(const std::string& adresse) override
  {
    return plateforme_->connexion().EstConnecte(adresse);
  }

private:
  std::shared_ptr<PlateformeMaj> plateforme_;
};

} // namespace

// The window's tables, read again after the files changed, and its closing before a relaunch.
class ControleurMiseAJour::Donnees : public DonneesProgramme
{
public:
  Donnees(FrmTimbres& fenetre, std::filesystem::path dossier)
      : fenetre_(fenetre), dossier_(std::move(dossier))
  {
  }

  std::string DateTarifs() const override { return fenetre_.tarifs().Datetarif; }

  Statut RelireDonnees() override
  {
    // Fresh tables, put in place only when all six files read well.
    const Resultat<Avertissements> relues = fenetre_.dossierOuvert().LireTarifs();
    const Statut lus = relues ? Statut() : Statut(relues.erreur());
    fenetre_.ongletAffranchissement()->remplirListes();
    // The lists were refilled: the chosen destinations are shown again from the model.
    fenetre_.ongletAffranchissement()->rafraichir();
    fenetre_.ongletTarifs()->rafraichir();
    return lus;
  }

  // The window's own closing sequence: the stock saved, the question about unsaved tariffs.
  bool PreparerFin() override
  {
    fenetre_.close();
    return fenetre_.fermee();
  }

private:
  FrmTimbres& fenetre_;
  std::filesystem::path dossier_;
};

// The run as the window shows it: the command's caption, the busy pointer, a modal box with the
// file being fetched, how much came and a button to stop, and a message at every ending.
class ControleurMiseAJour::Vue : public VueMiseAJour
{
public:
  explicit Vue(FrmTimbres& fenetre) : fenetre_(fenetre)
  {
    progression_ = new QProgressDialog(&fenetre_);
    progression_->setObjectName(QStringLiteral("ProgressionMiseAJour"));
    progression_->setWindowTitle(QStringLiteral("Mise à jour"));
    progression_->setLabelText(QStringLiteral("Connexion au serveur de mise à jour…"));
    progression_->setCancelButtonText(QStringLiteral("Annuler"));
    progression_->setWindowModality(Qt::WindowModal);
    progression_->setAutoReset(false);
    progression_->setAutoClose(false);
    progression_->setMinimumDuration(0);
    progression_->setRange(0, 0);
    progression_->setMinimumWidth(380);
    // Remembered here: the box resets itself on a later change and would forget the request.
    QObject::connect(progression_, &QProgressDialog::canceled, progression_,
                     [this] { annulation_ = true; });
    progression_->show();
  }
  ~Vue() override
  {
    PointeurOccupe(false);
    delete progression_;
  }

  void Legende(const std::string& legende) override
  {
    fenetre_.ongletAPropos()->setLegendeMiseAJour(Texte(legende));
  }

  void PointeurOccupe(bool occupe) override
  {
    if (occupe == occupe_)
      return;
    occupe_ = occupe;
    if (occupe)
      QApplication::setOverrideCursor(Qt::WaitCursor);
    else
      QApplication::restoreOverrideCursor();
  }

  void Message(const std::string& texte, const std::string& titre) override
  {
    FermerProgression();
    BoiteMessage::afficher(&fenetre_, QMessageBox::Critical, Texte(titre), Texte(texte));
  }

  void Information(const std::string& texte, const std::string& titre) override
  {
    FermerProgression();
    BoiteMessage::afficher(&fenetre_, QMessageBox::Information, Texte(titre), Texte(texte));
  }

  bool RemplacerTarifsModifies(const TarifsModifies& t) override
  {
    return BoiteMessage::afficher(&fenetre_, QMessageBox::Question, Texte(std::string(TitreMaj)),
                                  Texte(QuestionTarifsModifies(t)),
                                  QMessageBox::Yes | QMessageBox::No,
                                  QMessageBox::No) == QMessageBox::Yes;
  }

  void Progression(const std::string& nom, std::int64_t recus, std::int64_t total) override
  {
    if (!progression_ || annulation_)
      return;
    QString texte = QStringLiteral("Téléchargement de « %1 » : %2").arg(Texte(nom), Taille(recus));
    if (total > 0) {
      texte += QStringLiteral(" sur %1").arg(Taille(total));
      progression_->setRange(0, 1000);
      progression_->setValue(static_cast<int>(std::min<std::int64_t>(1000, recus * 1000 / total)));
    } else {
      progression_->setRange(0, 0);
    }
    progression_->setLabelText(texte);
  }

  bool AnnulationDemandee() override { return annulation_; }

private:
  void FermerProgression()
  {
    if (progression_)
      progression_->hide();
  }

  FrmTimbres& fenetre_;
  QPointer<QProgressDialog> progression_;
  bool annulation_ = false;
  bool occupe_ = false;
};

ControleurMiseAJour::Services ControleurMiseAJour::ServicesDuSysteme(std::ostream& erreurs)
{
  Services services;
  const Resultat<FabriquePlateformeMaj> fabrique =
      ChargeurModules::ChargerFabrique<FabriquePlateformeMaj>(ModuleMiseAJour);
  if (fabrique) {
    const std::shared_ptr<PlateformeMaj> plateforme((*fabrique)());
    services.transfert = std::make_unique<TransfertDuModule>(plateforme);
    services.connexion = std::make_unique<ConnexionDuModule>(plateforme);
  } else {
    erreurs << "La mise à jour est impossible : " << fabrique.erreur().message << "\n";
  }
  services.signature = std::make_unique<SignatureSodium>(SignatureSodium::DuProgramme());
  services.processus = std::make_unique<ProcessusQt>();
  return services;
}

ControleurMiseAJour::ControleurMiseAJour(FrmTimbres& fenetre, EtatApplication& etat,
                                         std::filesystem::path dossierDonnees, Services services,
                                         QObject* parent)
    : QObject(parent), fenetre_(fenetre), etat_(etat), dossierDonnees_(std::move(dossierDonnees)),
      services_(std::move(services))
{
  connect(&fenetre_, &FrmTimbres::miseAJourDemandee, this,
          &ControleurMiseAJour::RechercherNouvelleVersionClick);
}

ControleurMiseAJour::~ControleurMiseAJour() = default;

std::string ControleurMiseAJour::AdresseConfiguree()
{
  return Parametres::lire(Reglage::AdresseMaj).toStdString();
}

void ControleurMiseAJour::RechercherNouvelleVersionClick()
{
  fenetre_.sonClic().SonBouton();
  MiseAJour();
}

FinMiseAJour ControleurMiseAJour::MiseAJour()
{
  // The transfers let the event loop run: a second click must not start a second run.
  if (enCours_)
    return FinMiseAJour::Annulee;
  enCours_ = true;
  std::ostringstream erreurs;
  if (!services_.transfert || !services_.connexion || !services_.signature ||
      !services_.processus) {
    Services systeme = ServicesDuSysteme(erreurs);
    if (!services_.transfert)
      services_.transfert = std::move(systeme.transfert);
    if (!services_.connexion)
      services_.connexion = std::move(systeme.connexion);
    if (!services_.signature)
      services_.signature = std::move(systeme.signature);
    if (!services_.processus)
      services_.processus = std::move(systeme.processus);
  }
  if (!services_.transfert || !services_.connexion) {
    // Without its network module the update cannot start; the next click looks for it again.
    std::string texte = erreurs.str();
    while (!texte.empty() && texte.back() == '\n')
      texte.pop_back();
    BoiteMessage::afficher(&fenetre_, QMessageBox::Critical, Texte(std::string(TitreMajImpossible)),
                           Texte(texte));
    enCours_ = false;
    return FinMiseAJour::Injoignable;
  }

  ConfigurationMiseAJour configuration;
  configuration.adresse = AdresseConfiguree();
  configuration.dossierDonnees = dossierDonnees_;
  configuration.executable =
      services_.executable.empty()
          ? std::filesystem::path(
                QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString())
          : services_.executable;
  configuration.versionAppli = etat_.VersionAppli.toStdString();
  // A packaged program belongs to the system's package manager: the update only announces it.
  configuration.paquetDistribution = ReglagesMaj::PaquetDistribution();
  configuration.installerProgramme = !configuration.paquetDistribution;

  Donnees donnees(fenetre_, dossierDonnees_);
  Vue vue(fenetre_);
  oblitrix::MiseAJour miseAJour(configuration,
                                {*services_.transfert, *services_.connexion, *services_.signature,
                                 *services_.processus, donnees, vue});
  const FinMiseAJour fin =
      miseAJour.Executer({etat_.NomUtilisateur.toStdString(), etat_.MotDePasse.toStdString()});
  enCours_ = false;
  return fin;
}

} // namespace oblitrix
