// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Demarrage.h"

#include "Version.h"
#include "app/EtatApplication.h"
#include "app/FrmTimbres.h"
#include "app/Images.h"
#include "app/OngletAPropos.h"
#include "app/Parametres.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

// Outside any namespace, as the resource system wants it.
static void chargerRessourcesOblitrix()
{
  Q_INIT_RESOURCE(oblitrix);
  Q_INIT_RESOURCE(imagesbrutes);
}

namespace oblitrix {

namespace {

// The program speaks French only: Qt's own words (Yes and No of the questions, the fields'
// edit menu) are French too, whatever the user's language.
void InstallerTraductionQt()
{
  static const QString nom = QStringLiteral("traductionQt");
  if (qApp->findChild<QTranslator*>(nom, Qt::FindDirectChildrenOnly) != nullptr) {
    return;
  }
  auto* traduction = new QTranslator(qApp);
  traduction->setObjectName(nom);
  if (traduction->load(QStringLiteral("qtbase_fr"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(traduction);
  } else {
    qWarning("Traductions de Qt introuvables : les boutons des questions restent en anglais.");
    delete traduction;
  }
}

} // namespace

void PreparerApplication()
{
  chargerRessourcesOblitrix();
  // The desktop's font and colour scheme are the window's: only the style is the program's own,
  // the same on every desktop.
  QApplication::setStyle(QStringLiteral("Fusion"));
  InstallerTraductionQt();
  QApplication::setWindowIcon(Images::icone(QStringLiteral(":/images/oblitrix.png")));
}

bool EstModeRelance(const QStringList& arguments)
{
  return arguments.size() == 2 && arguments.at(1) == QLatin1String("/U");
}

std::unique_ptr<FrmTimbres> LireParametres(EtatApplication& etat,
                                           const std::filesystem::path& dossierDonnees)
{
  etat.NomUtilisateur = Parametres::lire(Reglage::Utilisateur);
  etat.MotDePasse = Parametres::lireMotDePasse();
  etat.BoolBoutonsSonores = Parametres::lireDrapeau(Reglage::BoutonsSonores);
  etat.BoolLancementAuto = Parametres::lireDrapeau(Reglage::LancementAuto);

  // The window is made and initialised only now that the two flags are known.
  auto fenetre = std::make_unique<FrmTimbres>(etat, dossierDonnees);
  if (!fenetre->initialiser()) {
    return nullptr;
  }
  // The about tab, made when first shown, reads the credentials then.
  fenetre->reporterParametresSurAPropos();
  return fenetre;
}

std::unique_ptr<FrmTimbres> Main(EtatApplication& etat, const std::filesystem::path& dossierDonnees)
{
  // The start reads its settings from one opening of the store.
  const Parametres::Lot lot;
  etat.VersionAppli = QString::fromStdString(VersionAppli());
  auto fenetre = LireParametres(etat, dossierDonnees);
  if (fenetre == nullptr) {
    return nullptr;
  }
  // The box is ticked at creation: its handler runs, and stores the flag, only when unticking.
  fenetre->reporterParametresSurAPropos();
  if (!etat.BoolBoutonsSonores) {
    fenetre->CheckBoutonSonoreClick(false);
  }
  fenetre->show();
  return fenetre;
}

} // namespace oblitrix
