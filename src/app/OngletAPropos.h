// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

namespace oblitrix {

// Update-and-about tab: the about texts, the two options, the product-page link and
// the update frame with its credentials; a view of its form (OngletAPropos.ui).
class OngletAPropos : public QWidget
{
  Q_OBJECT

public:
  // adresseProduit: the full address of the product page, shown as the link's text.
  OngletAPropos(const QString& versionAppli, const QString& adresseProduit,
                QWidget* parent = nullptr);
  ~OngletAPropos() override;

  // States set from the settings at start (no signal emitted).
  void setLancementAuto(bool coche);
  void setBoutonsSonores(bool coche);
  void setRechercheExhaustive(bool coche, int maxTimbres);
  void setIdentifiants(const QString& nomUtilisateur, const QString& motDePasse);

  QString nomUtilisateur() const;
  QString motDePasse() const;

public slots:
  // One tick of Timer1: Image10 shown if hidden, hidden if shown.
  void basculerAnimation();
  // Caption of the update command ("Recherche en cours"…), repainted at once.
  void setLegendeMiseAJour(const QString& legende);
  // Enables the update command exactly when both credentials are filled.
  void EtatBoutonMaj();

signals:
  void CheckLancementClique(bool coche);
  void CheckBoutonSonoreClique(bool coche);
  // The exact search was ticked or unticked, or its stamp limit changed.
  void rechercheExhaustiveModifiee(bool coche, int maxTimbres);
  void nomdusiteClique();
  // A credential field was left: its text is to be kept and stored.
  void nomUtilisateurSaisi(const QString& texte);
  void motDePasseSaisi(const QString& texte);
  // Click of RechercherNouvelleVersion.
  void miseAJourDemandee();

protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;
  void changeEvent(QEvent* evenement) override;

private:
  // The title half as large again as the texts, the update command as wide as its captions.
  void appliquerPolice();
  // The blue texts in the desktop's scheme.
  void appliquerCouleurs();

  struct Widgets;
  Widgets* w_ = nullptr;
};

} // namespace oblitrix
