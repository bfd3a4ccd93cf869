// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <array>
#include <functional>

class QButtonGroup;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QCheckBox;
class QToolButton;

namespace oblitrix {

class Affranchissement;
class Destinations;
class GrilleSimple;
class PlacementTwips;
class Solveur;
class StockTimbres;

// Postage tab: the mail item, its price, the launch and the solutions. A thin view: each user
// event goes to the postage model or the solver, then every widget is refreshed from them.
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

  // Places the controls again once the tab set has laid out its pages.
  void replacer();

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

protected:
  void keyPressEvent(QKeyEvent* evenement) override;
  bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
  void construireDestination();
  void construireFormat();
  void construireEnvoi();
  void construireRecommande();
  void construirePoidsPrix();
  void construireSolutions();
  QToolButton* image(QWidget* parent, const QString& nom, const QString& fichier,
                     const QString& nomAccessible, int numero, const QRect& place);
  void rafraichirGrilles();
  void evenement(const std::function<void()>& action);
  void relierOptions(QButtonGroup* groupe, const std::function<void(int)>& action);

  Affranchissement& affranchissement_;
  Solveur& solveur_;
  const Destinations& destinations_;
  PlacementTwips* placement_ = nullptr;
  bool enRafraichissement_ = false;
  bool optionBasculee_ = false;

  QGroupBox* frameDestination_ = nullptr;
  QGroupBox* frameFormat_ = nullptr;
  QGroupBox* frameEnvoi_ = nullptr;
  QFrame* frameRecommande_ = nullptr;
  QButtonGroup* groupePays_ = nullptr;
  QButtonGroup* groupeFormat_ = nullptr;
  QButtonGroup* groupeEnvoi_ = nullptr;
  QButtonGroup* groupeNiveau_ = nullptr;
  std::array<QRadioButton*, 3> optionPays_{};
  std::array<QRadioButton*, 2> optionFormat_{};
  std::array<QRadioButton*, 4> optionEnvoi_{};
  std::array<QRadioButton*, 5> choixR_{};
  QCheckBox* checkRecommande_ = nullptr;
  QComboBox* comboDomTom_ = nullptr;
  QComboBox* comboInternational_ = nullptr;
  QToolButton* image11_ = nullptr;
  QToolButton* image12_ = nullptr;
  QToolButton* image13_ = nullptr;
  QToolButton* calculatrice_ = nullptr;
  QLineEdit* poids_ = nullptr;
  QLineEdit* prix_ = nullptr;
  QPushButton* lancer_ = nullptr;
  QLabel* labelSoluces_ = nullptr;
  // Shown while the list comes from the greedy passes because the exact search was too large.
  QLabel* labelRepli_ = nullptr;
  GrilleSimple* grilleSoluces_ = nullptr;
  QLabel* label23_ = nullptr;
  GrilleSimple* grilleResultat_ = nullptr;
  QLabel* label15_ = nullptr;
  QLabel* raisonRefus_ = nullptr; // under Label15: why no postage exists
  std::array<QLabel*, 6> libelsoluce_{};
  QToolButton* imprimerSolution_ = nullptr;
  QPushButton* commandeResultat_ = nullptr;
  QPushButton* annulerDiminution_ = nullptr;
  std::function<void(const StockTimbres&)> suiteDiminution_;
};

} // namespace oblitrix
