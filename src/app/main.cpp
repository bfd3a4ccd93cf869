#include "app/ControleurMiseAJour.h"
#include "app/Demarrage.h"
#include "app/EtatApplication.h"
#include "app/FrmTimbres.h"
#include "app/Instance.h"
#include "app/SignalArret.h"
#include "tariffs/DossierDonnees.h"
#include "update/plateforme/RelanceQt.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QSessionManager>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[])
{
  QApplication application(argc, argv);
  if (oblitrix::EstModeRelance(QApplication::arguments())) {
    return oblitrix::ExecuterModeRelance(QApplication::applicationFilePath());
  }
  QApplication::setApplicationName(QStringLiteral("oblitrix"));
  // Lets the desktop tie the window to its desktop entry and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("fr.oblitrix.Oblitrix"));
  oblitrix::PreparerApplication();

  QCommandLineParser options;
  const QCommandLineOption donnees(QStringLiteral("donnees"),
                                   QStringLiteral("Dossier des fichiers de tarifs et du stock."),
                                   QStringLiteral("DOSSIER"));
  // Quits as soon as the window is shown: measures the start-up.
  QCommandLineOption quitter(QStringLiteral("quitter-apres-affichage"));
  quitter.setFlags(QCommandLineOption::HiddenFromHelp);
  options.addOption(donnees);
  options.addOption(quitter);
  options.addHelpOption();
  // Any other argument is a normal start.
  options.parse(QApplication::arguments());
  if (options.isSet(QStringLiteral("help"))) {
    options.showHelp(0);
  }

  std::optional<std::filesystem::path> dossierOption;
  if (options.isSet(donnees)) {
    dossierOption = std::filesystem::path(options.value(donnees).toStdString());
  }
  const auto dossier = oblitrix::ResoudreDossierDonnees(oblitrix::EmplacementsDuProgramme(dossierOption));
  if (!dossier) {
    std::fprintf(stderr, "%s\n", dossier.erreur().message.c_str());
    return 1;
  }

  oblitrix::Instance instance(QString::fromStdString(dossier->string()));
  if (!instance.prendre()) {
    return 0;
  }

  oblitrix::EtatApplication etat;
  auto fenetre = oblitrix::Main(etat, *dossier);
  if (fenetre == nullptr) {
    return 1;
  }
  oblitrix::ControleurMiseAJour miseAJour(*fenetre, etat, *dossier);
  QObject::connect(&instance, &oblitrix::Instance::premierPlanDemande, fenetre.get(),
                   &oblitrix::FrmTimbres::premierPlan);
  oblitrix::SignalArret arret;
  QObject::connect(&arret, &oblitrix::SignalArret::arretDemande, fenetre.get(), &QWidget::close);
  QObject::connect(&application, &QGuiApplication::commitDataRequest, fenetre.get(),
                   [&fenetre](QSessionManager&) { fenetre->close(); });
  if (options.isSet(quitter)) {
    QTimer::singleShot(0, &application, &QApplication::quit);
  }
  return application.exec();
}
