// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Resultat.h"

#include <QString>
#include <QWidget>
#include <functional>

#include "base/DateCivile.h"
#include "base/Resultat.h"
#include "tariffs/TarifsAVenir.h"

class QTableView;

namespace oblitrix {

class TableauTarifs;
class Tarifs;
class Destinations;
class EditeurTarifs;

// Tariffs tab: the five tariff tables and the destination table, edited in place and
// written back on a confirmed command; a view of its form (OngletTarifs.ui).
class OngletTarifs : public QWidget
{
  Q_OBJECT

public:
  // dossierDonnees: the folder the six data files are written to.
  OngletTarifs(Tarifs& tarifs, Destinations& destinations, const QString& dossierDonnees,
               QWidget* parent = nullptr);
  ~OngletTarifs() override;

  // Commits the open cell editor TxtDataEntry2, if any.
  void GrilleSaveEdits();
  // True while TxtDataEntry2 is shown.
  bool editionOuverte() const;
  // Changes made and not yet saved (the closing question asks about them).
  bool BoolSaveTarifs() const;
  // Writes the six tables; on success the changes are no longer pending and the save
  // command hides, on failure both stay and the error says why.
  Statut SauverLesTarifs();
  // Who writes the six tables (the window's data folder); see EditeurTarifs.
  void definirEnregistrement(std::function<Statut()> enregistrer);
  // Told after each complete save, with the destination lists as they were before it.
  void definirSuiviDestinations(std::function<void(const Destinations& avant)> suivre);
  // The closing question "Sauvegarde des tarifs", asked only with unsaved changes; Yes
  // writes the six tables. A failed write is told to the user and returned.
  Statut QuestionFermeture();
  // Name of the grid under edit ("GrilleLettreR" until another is edited).
  QString NomdelaGrille() const;
  // Index of the inner tab shown (0 to 5).
  int ongletCourant() const;
  // The table of the inner tab shown, its grid, and the tariff date as the field shows it:
  // what the print command prints.
  const TableauTarifs& tableauCourant() const;
  const QTableView* grilleCourante() const;
  QString dateAffichee() const;
  // Copies the tables and the date onto the widgets again (after the update read new files).
  void rafraichir();
  // Today, and what became of the prepared tariffs at start: the tab marks tariffs out of date
  // next to Datetarif and tells of a prepared set that waits.
  void setChangementDAnnee(DateCivile aujourdhui, EtatTarifsAVenir aVenir);

signals:
  // A command of this tab wants the click sound.
  void clic();
  // Click of ImprimerTarif.
  void imprimerTarifDemande();
  // The update command offered beside tariffs out of date.
  void miseAJourDemandee();

protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;
  void changeEvent(QEvent* evenement) override;

private:
  class Son;
  struct Widgets;

  // Sizes that follow the font: the rows and columns of the grids, the date line.
  void appliquerPolice();
  // The grids' pale yellow, the warning's red and the save command's green in the desktop's
  // scheme.
  void appliquerCouleurs();
  void afficher(bool donnerFocus);
  void afficherGrille(int grille);
  // Each column as wide as its heading's longest word, ten digits at least.
  void mettreAuxLargeurs(int grille);
  void placerEditeur();
  void synchroniserChamp();
  void montrerEchec(const Statut& statut);
  void afficherChangementDAnnee();

  Tarifs& tarifs_;
  Destinations& destinations_;
  Son* son_ = nullptr;
  EditeurTarifs* editeur_ = nullptr;
  Widgets* w_ = nullptr;
};

} // namespace oblitrix
