// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ControleurMiseAJour.h"
#include "app/Demarrage.h"
#include "app/EtatApplication.h"
#include "app/FrmTimbres.h"
#include "app/Instance.h"
#include "app/LigneDeCommande.h"
#include "app/SignalArret.h"
#include "base/DossierDonnees.h"
#include "update/plateforme/RelanceQt.h"

#include <QApplication>
#include <QSessionManager>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char* argv[])
{
  // Read before QApplication, which needs a display: help and version work from any terminal.
  const oblitrix::LigneDeCommande ligne = oblitrix::LigneDeCommande::Analyser(
      std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
  switch (ligne.action) {
  case oblitrix::LigneDeCommande::Action::Aide:
    std::fputs(oblitrix::LigneDeCommande::TexteAide().c_str(), stdout);
    return 0;
  case oblitrix::LigneDeCommande::Action::Version:
    std::fputs(oblitrix::LigneDeCommande::TexteVersion().c_str(), stdout);
    return 0;
  case oblitrix::LigneDeCommande::Action::Refus:
    std::fprintf(stderr, "%s\n", ligne.message.c_str());
    return 2;
  case oblitrix::LigneDeCommande::Action::Demarrer:
  case oblitrix::LigneDeCommande::Action::Relance:
    break;
  }

  QApplication application(argc, argv);
  if (oblitrix::EstModeRelance(QApplication::arguments())) {
    return oblitrix::ExecuterModeRelance(QApplication::applicationFilePath());
  }
  QApplication::setApplicationName(QStringLiteral("oblitrix"));
  // Lets the desktop tie the window to its desktop entry and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("fr.oblitrix.Oblitrix"));
  oblitrix::PreparerApplication();

  std::optional<std::filesystem::path> dossierOption;
  if (ligne.donnees) {
    dossierOption = std::filesystem::path(*ligne.donnees);
  }
  const auto dossier =
      oblitrix::ResoudreDossierDonnees(oblitrix::EmplacementsDuProgramme(dossierOption));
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
  // Quits as soon as the window is shown: measures the start-up.
  if (ligne.quitterApresAffichage) {
    QTimer::singleShot(0, &application, &QApplication::quit);
  }
  return application.exec();
}
