#include "app/ControleurMiseAJour.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QMessageBox>

#include "app/BoiteMessage.h"
#include "app/EtatApplication.h"
#include "app/FrmTimbres.h"
#include "app/OngletAffranchissement.h"
#include "app/OngletAPropos.h"
#include "app/OngletTarifs.h"
#include "app/Parametres.h"
#include "app/SonClic.h"
#include "stock/DossierOuvert.h"
#include "tariffs/Destinations.h"
#include "tariffs/Tarifs.h"
#include "update/plateforme/EtatConnexionQt.h"
#include "update/plateforme/RelanceQt.h"
#include "update/plateforme/SignatureSodium.h"
#include "update/plateforme/TransfertQt.h"

namespace oblitrix {

namespace {

QString Texte(const std::string& texte)
{
  return QString::fromStdString(texte);
}

} // namespace

// The window's tables, read again after the files changed, and its closing before a relaunch.
class ControleurMiseAJour::Donnees : public DonneesProgramme
{
public:
  Donnees(FrmTimbres& fenetre, std::filesystem::path dossier) : fenetre_(fenetre), dossier_(std::move(dossier)) {}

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

class ControleurMiseAJour::Vue : public VueMiseAJour
{
public:
  explicit Vue(FrmTimbres& fenetre) : fenetre_(fenetre) {}
  ~Vue() override { PointeurOccupe(false); }

  void Legende(const std::string& legende) override { fenetre_.ongletAPropos()->setLegendeMiseAJour(Texte(legende)); }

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
    BoiteMessage::afficher(&fenetre_, QMessageBox::Critical, Texte(titre), Texte(texte));
  }

private:
  FrmTimbres& fenetre_;
  bool occupe_ = false;
};

ControleurMiseAJour::Services ControleurMiseAJour::ServicesDuSysteme()
{
  Services services;
  services.transfert = std::make_unique<TransfertQt>();
  services.connexion = std::make_unique<EtatConnexionQt>();
  services.signature = std::make_unique<SignatureSodium>(SignatureSodium::DuProgramme());
  services.processus = std::make_unique<ProcessusQt>();
  return services;
}

ControleurMiseAJour::ControleurMiseAJour(FrmTimbres& fenetre, EtatApplication& etat,
                                         std::filesystem::path dossierDonnees, Services services, QObject* parent)
  : QObject(parent), fenetre_(fenetre), etat_(etat), dossierDonnees_(std::move(dossierDonnees)),
    services_(std::move(services))
{
  connect(&fenetre_, &FrmTimbres::miseAJourDemandee, this, &ControleurMiseAJour::RechercherNouvelleVersionClick);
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
    return FinMiseAJour::NonConnecte;
  enCours_ = true;

  ConfigurationMiseAJour configuration;
  configuration.adresse = AdresseConfiguree();
  configuration.dossierDonnees = dossierDonnees_;
  configuration.executable =
    services_.executable.empty()
      ? std::filesystem::path(QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString())
      : services_.executable;
  configuration.versionAppli = etat_.VersionAppli.toStdString();

  Donnees donnees(fenetre_, dossierDonnees_);
  Vue vue(fenetre_);
  oblitrix::MiseAJour miseAJour(configuration, {*services_.transfert, *services_.connexion, *services_.signature,
                                                *services_.processus, donnees, vue});
  const FinMiseAJour fin =
    miseAJour.Executer({etat_.NomUtilisateur.toStdString(), etat_.MotDePasse.toStdString()});
  enCours_ = false;
  return fin;
}

} // namespace oblitrix
