#include "app/Demarrage.h"

#include "Version.h"
#include "app/EtatApplication.h"
#include "app/FrmTimbres.h"
#include "app/OngletAPropos.h"
#include "app/Parametres.h"

#include <QApplication>
#include <QFont>
#include <QIcon>

// Outside any namespace, as the resource system wants it.
static void chargerRessourcesOblitrix()
{
  Q_INIT_RESOURCE(oblitrix);
}

namespace oblitrix {

void PreparerApplication()
{
  chargerRessourcesOblitrix();
  QApplication::setStyle(QStringLiteral("Fusion"));
  // The layout is in twips, drawn for a small 8-point face.
  QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/oblitrix.svg")));
}

bool EstModeRelance(const QStringList& arguments)
{
  return arguments.size() == 2 && arguments.at(1) == QLatin1String("/U");
}

std::unique_ptr<FrmTimbres> LireParametres(EtatApplication& etat, const std::filesystem::path& dossierDonnees)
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
  fenetre->ongletAPropos()->setIdentifiants(etat.NomUtilisateur, etat.MotDePasse);
  fenetre->ongletAPropos()->EtatBoutonMaj();
  return fenetre;
}

std::unique_ptr<FrmTimbres> Main(EtatApplication& etat, const std::filesystem::path& dossierDonnees)
{
  etat.VersionAppli = QString::fromStdString(VersionAppli());
  auto fenetre = LireParametres(etat, dossierDonnees);
  if (fenetre == nullptr) {
    return nullptr;
  }
  // The box is ticked at creation: its handler runs, and stores the flag, only when unticking.
  fenetre->ongletAPropos()->setBoutonsSonores(etat.BoolBoutonsSonores);
  if (!etat.BoolBoutonsSonores) {
    fenetre->CheckBoutonSonoreClick(false);
  }
  fenetre->show();
  return fenetre;
}

} // namespace oblitrix
