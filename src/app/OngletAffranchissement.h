// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QButtonGroup;
class QRadioButton;
class QToolButton;

namespace Ui {
class OngletAffranchissement;
}

namespace oblitrix {

class Affranchissement;
class Destinations;
class ModeleDetail;
class ModeleSoluces;
class Solveur;
class StockTimbres;

// Postage tab: the mail item, its price, the launch and the solutions. A thin view of its form
// (OngletAffranchissement.ui): each user event goes to the postage model or the solver, then
// every widget is refreshed from them.
class OngletAffranchissement : public QWidget
{
  Q_OBJECT

public:
  OngletAffranchissement(Affranchissement& affranchissement, Solveur& solveur,
                         const Destinations& destinations, QWidget* parent = nullptr);
  ~OngletAffranchissement() override;

  // Fills the two destination lists again (at start and after the files were read again).
  void remplirListes();

  // Copies the state of the models onto every widget.
  void rafraichir();

  // What follows a decrement that changed the stock, given the stock just before it.
  void definirSuiteDiminution(std::function<void(const StockTimbres& avant)> suite)
  {
    suiteDiminution_ = std::move(suite);
  }

signals:
  void calculatriceCliquee();
  void imprimerSolutionDemande();
  // The decrement changed the stock.
  void stockDiminue();
  // "Annuler la dernière diminution", its button or Ctrl+Z on the tab.
  void annulationDemandee();
  // "Ajouter au lot": the item described, with this many envelopes.
  void ajouterAuLotDemande(int nombre);

protected:
  void keyPressEvent(QKeyEvent* evenement) override;
  bool eventFilter(QObject* objet, QEvent* evenement) override;
  void changeEvent(QEvent* evenement) override;

private:
  void relierOptions(QButtonGroup* groupe, const std::function<void(int)>& action);
  void relierImage(QToolButton* image, int numero);
  void relierSolutions();
  // Sizes that follow the font: the weight and price faces, the launch command, the grids' rows.
  void appliquerPolice();
  // The colours of the weight and the price in the desktop's scheme.
  void appliquerCouleurs();
  void rafraichirGrilles();
  void evenement(const std::function<void()>& action);

  Affranchissement& affranchissement_;
  Solveur& solveur_;
  const Destinations& destinations_;
  std::unique_ptr<Ui::OngletAffranchissement> ui_;
  ModeleSoluces* modeleSoluces_ = nullptr;
  ModeleDetail* modeleDetail_ = nullptr;
  bool enRafraichissement_ = false;
  bool optionBasculee_ = false;
  // The weight field is drawn as refused.
  bool poidsMarque_ = false;
  // The weight's whole text was chosen when the mouse was pressed on it.
  bool poidsToutChoisi_ = false;

  QButtonGroup* groupePays_ = nullptr;
  QButtonGroup* groupeFormat_ = nullptr;
  QButtonGroup* groupeEnvoi_ = nullptr;
  QButtonGroup* groupeNiveau_ = nullptr;
  std::array<QRadioButton*, 3> optionPays_{};
  std::array<QRadioButton*, 2> optionFormat_{};
  std::array<QRadioButton*, 4> optionEnvoi_{};
  std::array<QRadioButton*, 5> choixR_{};
  std::function<void(const StockTimbres&)> suiteDiminution_;
};

} // namespace oblitrix
