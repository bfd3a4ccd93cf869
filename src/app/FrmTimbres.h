// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Resultat.h"
#include "tariffs/TarifsAVenir.h"

#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>

class QLabel;
class QTabWidget;
class QTimer;

namespace oblitrix {

class Affranchissement;
class Chrome;
class Destinations;
class DialogueHistorique;
class DialogueLot;
class DossierOuvert;
class OngletAffranchissement;
class OngletAPropos;
class OngletDiffere;
class OngletStock;
class OngletTarifs;
class PlateformeQt;
class Solveur;
class SonClic;
class StockTimbres;
class Tarifs;
struct EtatApplication;
struct OperationStock;

// The main window: the chrome, the four tabs, the initialisation that reads every data file,
// and the closing sequence that saves the stock and the window's position. It is as large as
// its tabs need at the desktop's font, and grows with that font.
class FrmTimbres : public QWidget
{
  Q_OBJECT

public:
  FrmTimbres(EtatApplication& etat, std::filesystem::path dossierDonnees,
             QWidget* parent = nullptr);
  ~FrmTimbres() override;

  // The initialisation, in its order. A data file that cannot be read is told to the user and
  // comes back as the error: the program then ends.
  Statut initialiser();

  // The button-sound option: the flag, the click player and the setting "BOUTON".
  void CheckBoutonSonoreClick(bool coche);
  // The automatic launch: the flag, the solver, Lancer and the setting "LANCEMENT".
  void CheckLancementClick(bool coche);
  void AppliquerLancementAuto();

  // Another start asked for this window: it comes to the front.
  void premierPlan();

  // The three print commands: the question, then the report on the default printer, or
  // without a printer as a PDF file the user names; a failure is told in the window.
  void ImprimerStockClick();
  void ImprimersolutionClick();
  void ImprimerTarifClick();

  // "Annuler la dernière diminution": the stamps of the latest decrement not yet undone put
  // back after the question, the stock saved and the undo journaled; refused, saying why, when
  // a row it would touch changed since.
  void AnnulerDiminutionClick();
  // The last decrements of the journal, in a window of their own.
  void HistoriqueClick();
  // The month's decrements printed as the other reports.
  void ImprimerDiminutionsClick();
  // The window of the last decrements, once opened.
  DialogueHistorique* historique() const;
  // "Ajouter au lot" of the postage tab: the item described, with its count, into the batch of
  // "Plusieurs envois", which is shown; an item without a price is refused, saying why.
  void AjouterAuLotClick(int nombre);
  // The batch's plan printed as the other reports.
  void ImprimerLotClick();
  // The batch's plan taken out of the stock at once, after the question listing its stamps,
  // saved and journaled as one record that one undo puts back; refused when the stock changed
  // since the plan was computed.
  void DiminuerLotClick();
  // "Plusieurs envois", once opened.
  DialogueLot* dialogueLot() const;
  // The stock tab's CSV commands: the file dialog, then the file written, or the preview of an
  // import and, once accepted, the stock replaced, saved and journaled at once.
  void ExporterStockClick();
  void ImporterStockClick();
  // "Annuler l'import": the stock the last import replaced put back, after the question listing
  // what changes, saved and journaled at once.
  void AnnulerImportClick();

  // The clock that says which day it is when a window initialises (the system's by default):
  // tariffs out of date and prepared tariffs depend on it.
  static void remplacerHorloge(std::function<DateCivile()> horloge);

  QTabWidget* onglets() const { return onglets_; }
  OngletAffranchissement* ongletAffranchissement() const { return ongletAffranchissement_; }
  // The three other tabs are made when first shown; asking for one makes it.
  OngletStock* ongletStock();
  OngletTarifs* ongletTarifs();
  OngletAPropos* ongletAPropos();
  // Copies the settings read at start onto the about tab, when it is already made.
  void reporterParametresSurAPropos();
  Chrome& chrome() const { return *chrome_; }
  SonClic& sonClic() const { return *son_; }
  QTimer* timer1() const { return timer1_; }
  StockTimbres& stock();
  Tarifs& tarifs();
  Destinations& destinations();
  // The data folder the window holds for its life: its lock, reading and saving.
  DossierOuvert& dossierOuvert() { return *dossierOuvert_; }
  Affranchissement& affranchissement() { return *affranchissement_; }
  Solveur& solveur() { return *solveur_; }
  const std::filesystem::path& NomduFichierTimbres() const { return NomduFichierTimbres_; }

  // The window's status line: what the last action did ("3 timbres retirés du stock").
  QString ligneEtat() const;

  // True once the closing sequence has run to its end.
  bool fermee() const { return fermee_; }

signals:
  void miseAJourDemandee();
  void imprimerSolutionDemande();
  void imprimerStockDemande();
  void imprimerTarifDemande();

protected:
  void closeEvent(QCloseEvent* evenement) override;
  bool event(QEvent* evenement) override;
  bool eventFilter(QObject* objet, QEvent* evenement) override;
  void paintEvent(QPaintEvent* evenement) override;
  void showEvent(QShowEvent* evenement) override;

private:
  // The window as large as its layout needs: every control at its size hint, and the grids at
  // the rows they show at least. It grows with the desktop's font; the user cannot resize it.
  void ajusterTaille();
  void construireOnglets();
  QWidget* construireOngletStock(QWidget* page);
  QWidget* construireOngletTarifs(QWidget* page);
  QWidget* construireOngletAPropos(QWidget* page);
  void placerALaPositionEnregistree();
  void changementOnglet(int index);
  void calculatriceClick();
  // Runs a save until it succeeds or the user gives up; false when the user keeps the window.
  bool enregistrerOuDemander(const std::function<Statut()>& enregistrer, const QString& echec);
  Statut signalerErreurFatale(const Erreur& erreur);
  void signalerTarifsAnciens(DateCivile aujourdhui);
  // Tells what reading the stock gave: an unreadable file, rows beyond the grid.
  void afficherLectureStock(const Resultat<Avertissements>& lu);
  // The stock read again from its file into the tabs (the user chose the file's version).
  void rechargerStock();
  // AnnulerImport follows the journal: clickable while the stock's last change is an import.
  void majAnnulerImport();
  // Saves the stock and journals the operation; when its file changed on disk, asks whether to
  // reload it or replace it.
  Statut enregistrerStock(const OperationStock& operation);
  Statut enregistrerStock();
  // A decrement, an undo or an import is saved and journaled at once, so that it can be undone
  // even after a restart. etat: what the status line says once the stock is saved; garde: what
  // a failed save adds to its reason (the change kept in the window until closing).
  void enregistrerOperation(const OperationStock& operation, const std::string& etat,
                            const QString& garde);
  // Shows in the status line what an action just did.
  void afficherEtat(const std::string& message);
  // Tells the user when the last save could not write its journal.
  void signalerJournal();
  void rafraichirHistorique();
  // Saves the tariffs; when their files changed on disk, asks whether to reload or replace them.
  Statut enregistrerTarifs();
  // The question about a file changed on disk: reload, replace, or cancel.
  QMessageBox::StandardButton demanderSurModification(const Erreur& erreur,
                                                      const QString& recharger);

  EtatApplication& etat_;
  std::filesystem::path dossierDonnees_;
  std::filesystem::path NomduFichierTimbres_;

  std::unique_ptr<DossierOuvert> dossierOuvert_;
  SonClic* son_ = nullptr;
  std::unique_ptr<PlateformeQt> plateforme_;
  std::unique_ptr<Affranchissement> affranchissement_;
  std::unique_ptr<Solveur> solveur_;

  Chrome* chrome_ = nullptr;
  QTabWidget* onglets_ = nullptr;
  QLabel* ligneEtat_ = nullptr;
  OngletAffranchissement* ongletAffranchissement_ = nullptr;
  OngletStock* ongletStock_ = nullptr;
  OngletTarifs* ongletTarifs_ = nullptr;
  OngletAPropos* ongletAPropos_ = nullptr;
  OngletDiffere* pageStock_ = nullptr;
  OngletDiffere* pageTarifs_ = nullptr;
  OngletDiffere* pageAPropos_ = nullptr;
  // What the tariffs tab shows of the year's change, kept for when it is made.
  DateCivile aujourdhui_{};
  EtatTarifsAVenir aVenir_;
  QTimer* timer1_ = nullptr;
  // The window's skin, read once at the screen's pixel ratio.
  QPixmap habillage_;
  QPointer<DialogueHistorique> historique_;
  QPointer<DialogueLot> lot_;

  bool fermetureEnCours_ = false;
  bool fermee_ = false;
};

} // namespace oblitrix
