// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <filesystem>
#include <iosfwd>
#include <memory>

#include "update/MiseAJour.h"

namespace oblitrix {

class FrmTimbres;
struct EtatApplication;

// The update command of the about tab: runs MiseAJour against the window's tables, shows each
// caption as it changes and the busy pointer while the transfers run.
class ControleurMiseAJour : public QObject
{
  Q_OBJECT

public:
  // What the update reaches outside the program; the real ones unless a test gives its own.
  struct Services
  {
    std::unique_ptr<Transfert> transfert;
    std::unique_ptr<EtatConnexion> connexion;
    std::unique_ptr<VerificateurSignature> signature;
    std::unique_ptr<Processus> processus;
    // The program file a new version is fetched beside; the running executable when empty.
    std::filesystem::path executable;
  };
  // The network's services come from the update's module; when it cannot be loaded they stay
  // empty and the reason is written to erreurs.
  static Services ServicesDuSysteme(std::ostream& erreurs);

  // Services left empty are the system's, made at the first update (not while the window
  // starts: the network's set-up takes time).
  ControleurMiseAJour(FrmTimbres& fenetre, EtatApplication& etat,
                      std::filesystem::path dossierDonnees, Services services = {},
                      QObject* parent = nullptr);
  ~ControleurMiseAJour() override;

  // The address the update uses: the setting "MAJ"/"ADRESSE", the maker's folder by default.
  static std::string AdresseConfiguree();

public slots:
  // Click of RechercherNouvelleVersion: the click sound, then the update.
  void RechercherNouvelleVersionClick();

public:
  FinMiseAJour MiseAJour();

private:
  class Donnees;
  class Vue;

  FrmTimbres& fenetre_;
  EtatApplication& etat_;
  std::filesystem::path dossierDonnees_;
  Services services_;
  bool enCours_ = false;
};

} // namespace oblitrix
