// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/OngletAffranchissement.h"
#include "app/Images.h"

#include "app/BoiteMessage.h"
#include "app/BoutonImage.h"
#include "app/ChampEncadre.h"
#include "app/CurseurPresser.h"
#include "app/GrilleSimple.h"
#include "app/PlacementTwips.h"
#include "app/TraitGrave.h"
#include "solver/Solveur.h"
#include "stock/StockTimbres.h"
#include "tariffs/Affranchissement.h"
#include "tariffs/Destinations.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <utility>

namespace oblitrix {

namespace {

// Whether a command changed a stamp row.
bool stockChange(const StockTimbres& avant, const StockTimbres& apres)
{
  for (int r = 1; r <= StockTimbres::NombreLignes; ++r) {
    if (avant.ligne(r) != apres.ligne(r)) {
      return true;
    }
  }
  return false;
}

QString texte(const std::string& s)
{
  return QString::fromStdString(s);
}

void appliquerBordureMince(QFrame* cadre)
{
  cadre->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  cadre->setLineWidth(1);
}

GrilleSimple* grille(QWidget* parent, int colonnes, const QString& nom,
                     const QString& nomAccessible)
{
  auto* g = new GrilleSimple(colonnes, parent);
  g->setObjectName(nom);
  g->setAccessibleName(nomAccessible);
  return g;
}

// Numbers to the right and texts to the left, as a grid aligns cells of no stated alignment.
GrilleSimple::Cellule cellule(const std::string& contenu)
{
  return {texte(contenu), EstUnNombre(contenu)};
}

// The face of the layout is wider than the one it was drawn for: a text that would not fit
// takes a smaller size rather than being cut (the widest word, for a text that wraps).
void ajusterPolice(QWidget* controle, const QString& contenu, double pointsMaximum, int largeur)
{
  QFont police = controle->font();
  police.setPointSizeF(pointsMaximum);
  const QStringList mots = contenu.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  const auto plusLarge = [&mots](const QFont& f) {
    int l = 0;
    for (const QString& mot : mots) {
      l = std::max(l, QFontMetrics(f).horizontalAdvance(mot));
    }
    return l;
  };
  while (police.pointSizeF() > 6 && plusLarge(police) > largeur) {
    police.setPointSizeF(police.pointSizeF() - 0.5);
  }
  controle->setFont(police);
}

} // namespace

OngletAffranchissement::OngletAffranchissement(Affranchissement& affranchissement, Solveur& solveur,
                                               const Destinations& destinations, QWidget* parent)
    : QWidget(parent), affranchissement_(affranchissement), solveur_(solveur),
      destinations_(destinations)
{
  setObjectName(QStringLiteral("OngletAffranchissement"));
  placement_ = new PlacementTwips(this);
  construireDestination();
  construireFormat();
  construireEnvoi();
  construireRecommande();
  construirePoidsPrix();
  construireSolutions();
  remplirListes();
  rafraichir();
}

OngletAffranchissement::~OngletAffranchissement()
{
  delete placement_;
}

QToolButton* OngletAffranchissement::image(QWidget* parent, const QString& nom,
                                           const QString& fichier, const QString& nomAccessible,
                                           int numero, const QRect& place)
{
  auto* bouton = new BoutonImage(parent);
  bouton->setObjectName(nom);
  bouton->setGeometry(place);
  bouton->setIcon(Images::icone(fichier));
  bouton->setIconSize(place.size());
  bouton->setCursor(CurseurPresser());
  bouton->setToolTip(nomAccessible);
  bouton->setAccessibleName(nomAccessible);
  connect(bouton, &QToolButton::clicked, this,
          [this, numero] { evenement([this, numero] { affranchissement_.ClicImage(numero); }); });
  return bouton;
}

void OngletAffranchissement::construireDestination()
{
  frameDestination_ = new QGroupBox(QStringLiteral("Destination"), this);
  frameDestination_->setObjectName(QStringLiteral("FrameDestination"));
  placement_->placer(frameDestination_, 120, 420, 4515, 3000);

  groupePays_ = new QButtonGroup(this);
  const std::array<QString, 3> legendes{QStringLiteral("France métropolitaine"),
                                        QStringLiteral("Outre-Mer"),
                                        QStringLiteral("International")};
  const std::array<int, 3> hauts{26, 78, 130};
  for (int i = 0; i < 3; ++i) {
    auto* option = new QRadioButton(legendes[i], frameDestination_);
    option->setObjectName(QStringLiteral("OptionPays%1").arg(i));
    option->move(12, hauts[i]);
    option->adjustSize();
    option->setCursor(Qt::UpArrowCursor);
    groupePays_->addButton(option, i);
    optionPays_[i] = option;
  }
  relierOptions(groupePays_, [this](int id) { affranchissement_.ClicPays(static_cast<Pays>(id)); });

  comboDomTom_ = new QComboBox(frameDestination_);
  comboDomTom_->setObjectName(QStringLiteral("ComboDomTom"));
  comboDomTom_->setAccessibleName(QStringLiteral("Outre-Mer"));
  comboDomTom_->setGeometry(30, 100, 200, 22);
  comboDomTom_->setMaxVisibleItems(15);
  connect(comboDomTom_, &QComboBox::activated, this, [this](int index) {
    evenement([this, index] { affranchissement_.ChoisirDomTom(index); });
  });

  comboInternational_ = new QComboBox(frameDestination_);
  comboInternational_->setObjectName(QStringLiteral("ComboInternational"));
  comboInternational_->setAccessibleName(QStringLiteral("International"));
  comboInternational_->setGeometry(30, 152, 200, 22);
  comboInternational_->setMaxVisibleItems(15);
  connect(comboInternational_, &QComboBox::activated, this, [this](int index) {
    evenement([this, index] { affranchissement_.ChoisirInternational(index); });
  });

  image(frameDestination_, QStringLiteral("Image4"), QStringLiteral(":/images/france.png"),
        QStringLiteral("France métropolitaine"), 4, QRect(242, 34, 48, 48));
  image(frameDestination_, QStringLiteral("Image3"), QStringLiteral(":/images/international.png"),
        QStringLiteral("International"), 3, QRect(242, 128, 48, 48));

  // The calculator sits over the frame's top right corner.
  calculatrice_ = new QToolButton(this);
  calculatrice_->setObjectName(QStringLiteral("calculatrice"));
  calculatrice_->setIcon(Images::icone(QStringLiteral(":/images/calculatrice.png")));
  calculatrice_->setIconSize(QSize(20, 20));
  calculatrice_->setToolTip(QStringLiteral("Calculatrice"));
  calculatrice_->setAccessibleName(QStringLiteral("Calculatrice"));
  calculatrice_->setCursor(Qt::UpArrowCursor);
  calculatrice_->setFocusPolicy(Qt::NoFocus);
  placement_->placer(calculatrice_, 4080, 480, 495, 340);
  connect(calculatrice_, &QToolButton::clicked, this, &OngletAffranchissement::calculatriceCliquee);
}

void OngletAffranchissement::construireFormat()
{
  frameFormat_ = new QGroupBox(QStringLiteral("Format"), this);
  frameFormat_->setObjectName(QStringLiteral("FrameFormat"));
  placement_->placer(frameFormat_, 4680, 420, 1935, 2595);

  groupeFormat_ = new QButtonGroup(this);
  const std::array<QString, 2> legendes{QStringLiteral("Lettre"), QStringLiteral("Colis")};
  for (int i = 0; i < 2; ++i) {
    auto* option = new QRadioButton(legendes[i], frameFormat_);
    option->setObjectName(QStringLiteral("OptionFormat%1").arg(i));
    option->move(12, 24 + i * 76);
    option->adjustSize();
    option->setCursor(Qt::UpArrowCursor);
    groupeFormat_->addButton(option, i);
    optionFormat_[i] = option;
  }
  relierOptions(groupeFormat_,
                [this](int id) { affranchissement_.ClicFormat(static_cast<Format>(id)); });
  image(frameFormat_, QStringLiteral("Image6"), QStringLiteral(":/images/lettre.png"),
        QStringLiteral("Lettre"), 6, QRect(36, 46, 56, 40));
  image(frameFormat_, QStringLiteral("Image5"), QStringLiteral(":/images/colis.png"),
        QStringLiteral("Colis"), 5, QRect(36, 122, 56, 40));
}

void OngletAffranchissement::construireEnvoi()
{
  frameEnvoi_ = new QGroupBox(QStringLiteral("Envoi"), this);
  frameEnvoi_->setObjectName(QStringLiteral("FrameEnvoi"));
  placement_->placer(frameEnvoi_, 6660, 420, 2595, 2595);

  groupeEnvoi_ = new QButtonGroup(this);
  for (int i = 0; i < 4; ++i) {
    auto* option =
        new QRadioButton(texte(affranchissement_.LegendeEnvoi(static_cast<Envoi>(i))), frameEnvoi_);
    option->setObjectName(QStringLiteral("OptionEnvoi%1").arg(i));
    option->move(12, 28 + i * 36);
    option->adjustSize();
    option->setCursor(Qt::UpArrowCursor);
    groupeEnvoi_->addButton(option, i);
    optionEnvoi_[i] = option;
  }
  relierOptions(groupeEnvoi_,
                [this](int id) { affranchissement_.ClicEnvoi(static_cast<Envoi>(id)); });
  image(frameEnvoi_, QStringLiteral("Image8"), QStringLiteral(":/images/rapide.png"),
        QStringLiteral("Rapide"), 8, QRect(128, 22, 32, 32));
  image(frameEnvoi_, QStringLiteral("Image7"), QStringLiteral(":/images/economique.png"),
        texte(affranchissement_.LegendeEnvoi(Envoi::Economique)), 7, QRect(128, 58, 32, 32));
  image11_ = image(frameEnvoi_, QStringLiteral("Image11"), QStringLiteral(":/images/verte.png"),
                   QStringLiteral("Verte"), 11, QRect(128, 94, 32, 32));
  image12_ = image(frameEnvoi_, QStringLiteral("Image12"), QStringLiteral(":/images/livre.png"),
                   QStringLiteral("Livre"), 12, QRect(128, 94, 32, 32));
  image13_ = image(frameEnvoi_, QStringLiteral("Image13"), QStringLiteral(":/images/suivie.png"),
                   QStringLiteral("Suivie"), 13, QRect(128, 130, 32, 32));
}

void OngletAffranchissement::construireRecommande()
{
  frameRecommande_ = new QFrame(this);
  frameRecommande_->setObjectName(QStringLiteral("FrameRecommande"));
  frameRecommande_->setAccessibleName(QStringLiteral("Recommandé"));
  appliquerBordureMince(frameRecommande_);
  placement_->placer(frameRecommande_, 4680, 3120, 4575, 295);

  checkRecommande_ = new QCheckBox(QStringLiteral("Recommandé"), frameRecommande_);
  checkRecommande_->setObjectName(QStringLiteral("CheckRecommande"));
  checkRecommande_->move(4, 0);
  checkRecommande_->adjustSize();
  checkRecommande_->setCursor(Qt::UpArrowCursor);
  // Mouse, keyboard, accessibility or code: every change of the box reaches the item.
  connect(checkRecommande_, &QCheckBox::toggled, this, [this](bool coche) {
    if (!enRafraichissement_) {
      evenement([this, coche] { affranchissement_.ClicRecommande(coche); });
    }
  });

  groupeNiveau_ = new QButtonGroup(this);
  for (int i = 0; i < 5; ++i) {
    auto* choix = new QRadioButton(QStringLiteral("R%1").arg(i + 1), frameRecommande_);
    choix->setObjectName(QStringLiteral("ChoixR%1").arg(i));
    choix->move(110 + i * 39, 0);
    choix->adjustSize();
    choix->setCursor(Qt::UpArrowCursor);
    groupeNiveau_->addButton(choix, i);
    choixR_[i] = choix;
  }
  relierOptions(groupeNiveau_, [this](int id) { affranchissement_.ClicNiveau(id); });
}

void OngletAffranchissement::construirePoidsPrix()
{
  auto* labelPoids = new QLabel(QStringLiteral("Poids"), this);
  labelPoids->setObjectName(QStringLiteral("LabelPoids"));
  placement_->placer(labelPoids, 120, 3750, 705, 285);

  poids_ = new ChampEncadre(QColor(0xff, 0xff, 0xe1), Qt::black, this);
  poids_->setObjectName(QStringLiteral("Poids"));
  poids_->setAccessibleName(QStringLiteral("Poids"));
  poids_->setAlignment(Qt::AlignCenter);
  QFont gras = font();
  gras.setBold(true);
  gras.setPointSize(12);
  poids_->setFont(gras);
  placement_->placer(poids_, 840, 3720, 855, 345);
  poids_->installEventFilter(this);
  labelPoids->setBuddy(poids_);
  connect(poids_, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (enRafraichissement_) {
      return;
    }
    evenement([this, t] { affranchissement_.ChangerPoids(t.toStdString()); });
  });

  auto* grammes = new QLabel(QStringLiteral("grammes"), this);
  grammes->setObjectName(QStringLiteral("LabelGrammes"));
  placement_->placer(grammes, 1800, 3780, 900, 285);

  auto* labelCout = new QLabel(QStringLiteral("Coût"), this);
  labelCout->setObjectName(QStringLiteral("LabelCout"));
  placement_->placer(labelCout, 2820, 3720, 600, 345);

  prix_ = new ChampEncadre(QColor(0xc0, 0x00, 0x00), QColor(0xff, 0xff, 0x00), this);
  prix_->setObjectName(QStringLiteral("Prix"));
  prix_->setAccessibleName(QStringLiteral("Coût"));
  prix_->setReadOnly(true);
  prix_->setAlignment(Qt::AlignCenter);
  prix_->setFont(gras);
  placement_->placer(prix_, 3480, 3720, 1095, 345);
  labelCout->setBuddy(prix_);

  auto* euro = new QLabel(QStringLiteral("€"), this);
  euro->setObjectName(QStringLiteral("LabelEuro"));
  placement_->placer(euro, 4620, 3720, 300, 345);

  lancer_ = new QPushButton(QStringLiteral("&Lancer le calcul des solutions"), this);
  lancer_->setObjectName(QStringLiteral("Lancer"));
  lancer_->setDefault(true);
  lancer_->setCursor(CurseurPresser());
  placement_->placer(lancer_, 5340, 3540, 3915, 615);
  connect(lancer_, &QPushButton::clicked, this,
          [this] { evenement([this] { affranchissement_.ClicLancer(); }); });

  // The separator: a dark line over a light one, an engraved rule.
  auto* trait = new TraitGrave(this);
  trait->setObjectName(QStringLiteral("Separateur"));
  placement_->placer(trait, 120, 4230, 9120, 30);
}

void OngletAffranchissement::construireSolutions()
{
  labelSoluces_ = new QLabel(QStringLiteral("Solutions d'affranchissement :"), this);
  labelSoluces_->setObjectName(QStringLiteral("LabelSoluces"));
  placement_->placer(labelSoluces_, 120, 4320, 3195, 240);

  grilleSoluces_ = grille(this, ListeSoluces::NombreColonnes, QStringLiteral("GrilleSoluces"),
                          QStringLiteral("Solutions d'affranchissement"));
  placement_->placer(grilleSoluces_, 120, 4560, 3195, 2295);
  grilleSoluces_->definirLargeur(0, 62);
  grilleSoluces_->definirLargeur(1, 58);
  grilleSoluces_->definirLargeur(2, 72);
  grilleSoluces_->cacherColonne(3);
  grilleSoluces_->definirEntetesCliquables(true);
  labelSoluces_->setBuddy(grilleSoluces_);
  // Over the list, which gives it room while it shows.
  labelRepli_ = new QLabel(texte(std::string(Solveur::LibelleRepliGlouton)), this);
  labelRepli_->setObjectName(QStringLiteral("LabelRepliGlouton"));
  QFont police = font();
  police.setBold(true);
  labelRepli_->setFont(police);
  labelRepli_->hide();
  placement_->placer(labelRepli_, 120, 4560, 3195, 420);
  connect(grilleSoluces_, &GrilleSimple::enteteClique, this,
          [this](int colonne) { evenement([this, colonne] { solveur_.ClicListe(0, colonne); }); });
  connect(grilleSoluces_, &GrilleSimple::celluleCliquee, this, [this](int ligne, int colonne) {
    evenement([this, ligne, colonne] { solveur_.ClicListe(ligne + 1, colonne); });
  });
  // The keyboard moves through the list as the mouse does.
  connect(grilleSoluces_, &GrilleSimple::ligneCouranteChangee, this,
          [this](int ligne, int colonne) {
            if (enRafraichissement_ || ligne < 0 || ligne + 1 == solveur_.ligneSelectionnee()) {
              return;
            }
            evenement([this, ligne, colonne] { solveur_.ClicListe(ligne + 1, colonne); });
          });

  label15_ = new QLabel(this);
  label15_->setObjectName(QStringLiteral("Label15"));
  label15_->setAlignment(Qt::AlignCenter);
  label15_->setWordWrap(true);
  QFont grand = font();
  grand.setBold(true);
  grand.setPointSize(18);
  label15_->setFont(grand);
  placement_->placer(label15_, 3480, 4620, 3075, 1080);
  raisonRefus_ = new QLabel(this);
  raisonRefus_->setObjectName(QStringLiteral("RaisonRefus"));
  raisonRefus_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  raisonRefus_->setWordWrap(true);
  placement_->placer(raisonRefus_, 3480, 5760, 3075, 600);

  label23_ = new QLabel(QStringLiteral("Détail de la solution :"), this);
  label23_->setObjectName(QStringLiteral("Label23"));
  placement_->placer(label23_, 3420, 4320, 3195, 240);

  grilleResultat_ = grille(this, DetailSoluce::NombreColonnes, QStringLiteral("GrilleRésultat"),
                           QStringLiteral("Détail de la solution"));
  placement_->placer(grilleResultat_, 3420, 4560, 3195, 1680);
  const std::array<int, DetailSoluce::NombreColonnes> largeurs{700, 700, 700, 800};
  for (int c = 0; c < DetailSoluce::NombreColonnes; ++c) {
    grilleResultat_->definirLargeur(c, PlacementTwips::pixels(largeurs[c]));
  }
  // The detail's cells are narrow: their captions show whole under the pointer.
  grilleResultat_->definirBullesEntete(true);
  label23_->setBuddy(grilleResultat_);

  const std::array<int, 6> hauts{4560, 4836, 5112, 5388, 5664, 5940};
  QFont gras = font();
  gras.setBold(true);
  for (int i = 0; i < 6; ++i) {
    auto* l = new QLabel(this);
    l->setObjectName(QStringLiteral("Libelsoluce%1").arg(i));
    if (i % 2 == 1) {
      l->setFont(gras);
      l->setIndent(12);
    }
    placement_->placer(l, 6660, hauts[i], 2595, 270);
    libelsoluce_[i] = l;
  }
  libelsoluce_[1]->setAccessibleName(QStringLiteral("Total de cette solution"));
  libelsoluce_[3]->setAccessibleName(QStringLiteral("Perte sur cette solution"));
  libelsoluce_[5]->setAccessibleName(QStringLiteral("Poids maximum possible"));

  imprimerSolution_ = new QToolButton(this);
  imprimerSolution_->setObjectName(QStringLiteral("Imprimersolution"));
  imprimerSolution_->setIcon(Images::icone(QStringLiteral(":/images/imprimer.png")));
  imprimerSolution_->setIconSize(QSize(28, 28));
  imprimerSolution_->setToolTip(QStringLiteral("Imprimer la solution"));
  imprimerSolution_->setAccessibleName(QStringLiteral("Imprimer la solution"));
  imprimerSolution_->setCursor(CurseurPresser());
  placement_->placer(imprimerSolution_, 6720, 6300, 615, 530);
  connect(imprimerSolution_, &QToolButton::clicked, this,
          &OngletAffranchissement::imprimerSolutionDemande);

  commandeResultat_ = new QPushButton(QStringLiteral("Diminuer le stock\nde cette solution"), this);
  commandeResultat_->setObjectName(QStringLiteral("CommandeRésultat"));
  commandeResultat_->setAccessibleName(QStringLiteral("Diminuer le stock de cette solution"));
  commandeResultat_->setCursor(CurseurPresser());
  placement_->placer(commandeResultat_, 7440, 6300, 1755, 525);
  connect(commandeResultat_, &QPushButton::clicked, this, [this] {
    const StockTimbres avant = solveur_.stock();
    evenement([this] {
      // A refusal has been shown in its own message box.
      (void)solveur_.CommandeResultatClick(
          [this](std::string_view question, std::string_view titre) {
            return BoiteMessage::afficher(window(), QMessageBox::Question,
                                          texte(std::string(titre)), texte(std::string(question)),
                                          QMessageBox::Yes | QMessageBox::No,
                                          QMessageBox::Yes) == QMessageBox::Yes;
          });
    });
    if (suiteDiminution_ && stockChange(avant, solveur_.stock())) {
      suiteDiminution_(avant);
    }
    emit stockDiminue();
  });

  // Beside the decrement, under the detail: puts back the stamps of the latest decrement.
  annulerDiminution_ = new QPushButton(QStringLiteral("Annuler la dernière diminution"), this);
  annulerDiminution_->setObjectName(QStringLiteral("AnnulerDiminution"));
  annulerDiminution_->setAccessibleName(QStringLiteral("Annuler la dernière diminution"));
  annulerDiminution_->setToolTip(
      QStringLiteral("Remet dans le stock les timbres de la dernière diminution (Ctrl+Z)"));
  annulerDiminution_->setCursor(CurseurPresser());
  placement_->placer(annulerDiminution_, 3420, 6360, 3195, 465);
  connect(annulerDiminution_, &QPushButton::clicked, this,
          &OngletAffranchissement::annulationDemandee);
  auto* raccourci = new QShortcut(QKeySequence::Undo, this);
  raccourci->setObjectName(QStringLiteral("RaccourciAnnuler"));
  raccourci->setContext(Qt::WidgetWithChildrenShortcut);
  connect(raccourci, &QShortcut::activated, this, &OngletAffranchissement::annulationDemandee);
}

void OngletAffranchissement::replacer()
{
  placement_->appliquer();
}

void OngletAffranchissement::relierOptions(QButtonGroup* groupe,
                                           const std::function<void(int)>& action)
{
  // An option chosen by the mouse, the keyboard, the accessibility layer or code is handled as
  // its state changes; a click on the option already chosen changes nothing and is handled as
  // the click it is. The click that follows a change in the same call is not handled twice.
  connect(groupe, &QButtonGroup::idToggled, this, [this, action](int id, bool coche) {
    if (!coche || enRafraichissement_) {
      return;
    }
    optionBasculee_ = true;
    QTimer::singleShot(0, this, [this] { optionBasculee_ = false; });
    evenement([action, id] { action(id); });
  });
  connect(groupe, &QButtonGroup::idClicked, this, [this, action](int id) {
    if (std::exchange(optionBasculee_, false)) {
      return;
    }
    evenement([action, id] { action(id); });
  });
}

void OngletAffranchissement::evenement(const std::function<void()>& action)
{
  action();
  rafraichir();
}

void OngletAffranchissement::remplirListes()
{
  const QSignalBlocker b1(comboDomTom_);
  const QSignalBlocker b2(comboInternational_);
  // Each list in one insertion, which its model makes in one go.
  const auto noms = [](const auto& destinations) {
    QStringList liste;
    liste.reserve(static_cast<qsizetype>(destinations.size()));
    for (const auto& d : destinations) {
      liste.append(texte(d.Nom));
    }
    return liste;
  };
  comboDomTom_->clear();
  comboDomTom_->addItems(noms(destinations_.ComboDomTom));
  comboInternational_->clear();
  comboInternational_->addItems(noms(destinations_.ComboInternational));
}

void OngletAffranchissement::rafraichir()
{
  enRafraichissement_ = true;
  const ObjetPostal& objet = affranchissement_.objet();

  optionPays_[static_cast<int>(objet.pays)]->setChecked(true);
  optionFormat_[static_cast<int>(objet.format)]->setChecked(true);
  optionEnvoi_[static_cast<int>(objet.envoi)]->setChecked(true);
  if (comboDomTom_->currentIndex() != objet.indexDomTom) {
    comboDomTom_->setCurrentIndex(objet.indexDomTom);
  }
  if (comboInternational_->currentIndex() != objet.indexInternational) {
    comboInternational_->setCurrentIndex(objet.indexInternational);
  }

  optionEnvoi_[2]->setText(texte(affranchissement_.LegendeOption2()));
  optionEnvoi_[2]->adjustSize();
  optionEnvoi_[2]->setVisible(affranchissement_.Option2Visible());
  image11_->setVisible(affranchissement_.Image11Visible());
  image12_->setVisible(affranchissement_.Image12Visible());
  optionEnvoi_[3]->setVisible(affranchissement_.SuivieVisible());
  image13_->setVisible(affranchissement_.SuivieVisible());

  frameRecommande_->setVisible(affranchissement_.FrameRecommandeVisible());
  checkRecommande_->setChecked(objet.recommande);
  const auto& niveaux = affranchissement_.ChoixR();
  for (int i = 0; i < 5; ++i) {
    choixR_[i]->setText(texte(niveaux[i].libelle));
    choixR_[i]->adjustSize();
    choixR_[i]->setToolTip(texte(niveaux[i].infobulle));
    choixR_[i]->setVisible(niveaux[i].visible);
  }
  if (objet.indexNiveau >= 0 && objet.indexNiveau < 5) {
    choixR_[objet.indexNiveau]->setChecked(true);
  }

  const QString poids = texte(objet.poids);
  if (poids_->text() != poids) {
    poids_->setText(poids);
  }
  ajusterPolice(poids_, QString(poids).remove(QLatin1Char(' ')), 12, poids_->width() - 6);
  prix_->setText(texte(affranchissement_.Prix()));
  ajusterPolice(prix_, prix_->text().remove(QLatin1Char(' ')), 12, prix_->width() - 6);
  lancer_->setVisible(solveur_.LancerVisible());

  const ZoneSolution& zone = affranchissement_.zone();
  for (int i = 0; i < 6; ++i) {
    libelsoluce_[i]->setText(texte(zone.Libelsoluce[i].texte));
    libelsoluce_[i]->setVisible(zone.Libelsoluce[i].visible);
  }
  label15_->setText(texte(zone.Label15));
  ajusterPolice(label15_, label15_->text(), 18, label15_->width() - 4);
  grilleResultat_->setVisible(zone.GrilleResultatVisible);
  label15_->setVisible(!zone.GrilleResultatVisible);
  raisonRefus_->setText(texte(zone.RaisonRefus));
  raisonRefus_->setVisible(!zone.GrilleResultatVisible && !zone.RaisonRefus.empty());
  label23_->setVisible(zone.Label23Visible);
  commandeResultat_->setVisible(zone.CommandeResultatVisible);
  imprimerSolution_->setVisible(zone.ImprimersolutionVisible);

  const bool repli = solveur_.RepliGlouton();
  labelRepli_->setVisible(repli);
  labelRepli_->setToolTip(texte(solveur_.AvisRepliGlouton()));
  placement_->placer(grilleSoluces_, 120, repli ? 4980 : 4560, 3195, repli ? 1875 : 2295);

  rafraichirGrilles();
  enRafraichissement_ = false;
}

void OngletAffranchissement::rafraichirGrilles()
{
  const ListeSoluces& liste = solveur_.liste();
  std::vector<GrilleSimple::Ligne> soluces(static_cast<std::size_t>(liste.nombreLignes() - 1));
  for (int c = 0; c < ListeSoluces::NombreColonnes; ++c) {
    grilleSoluces_->definirEntete(c, texte(liste.entete(c)));
    for (int l = 1; l < liste.nombreLignes(); ++l) {
      soluces[static_cast<std::size_t>(l - 1)].push_back(cellule(liste.cellule(l, c)));
    }
  }
  grilleSoluces_->definirLignes(std::move(soluces));
  if (solveur_.ligneSelectionnee() > 0) {
    grilleSoluces_->choisirLigne(solveur_.ligneSelectionnee() - 1);
  }

  const DetailSoluce& detail = solveur_.detail();
  std::vector<GrilleSimple::Ligne> lignes(static_cast<std::size_t>(detail.nombreLignes() - 1));
  for (int c = 0; c < DetailSoluce::NombreColonnes; ++c) {
    grilleResultat_->definirEntete(c, texte(detail.cellule(0, c)));
    for (int l = 1; l < detail.nombreLignes(); ++l) {
      lignes[static_cast<std::size_t>(l - 1)].push_back(cellule(detail.cellule(l, c)));
    }
  }
  grilleResultat_->definirLignes(std::move(lignes));
}

void OngletAffranchissement::keyPressEvent(QKeyEvent* evenement)
{
  // Enter anywhere on the tab is the launch, as long as the launch is offered.
  if ((evenement->key() == Qt::Key_Return || evenement->key() == Qt::Key_Enter) &&
      lancer_->isVisible() && lancer_->isEnabled()) {
    lancer_->animateClick();
    evenement->accept();
    return;
  }
  QWidget::keyPressEvent(evenement);
}

bool OngletAffranchissement::eventFilter(QObject* objet, QEvent* evenement)
{
  if (objet == poids_) {
    if (evenement->type() == QEvent::FocusIn) {
      // After the press that gave the focus, so that the click does not undo the selection.
      QTimer::singleShot(0, poids_, [this] { poids_->selectAll(); });
    } else if (evenement->type() == QEvent::FocusOut) {
      // Only a move of the focus inside the window leaves the field; another window or a
      // list's popup coming up does not.
      const auto raison = static_cast<QFocusEvent*>(evenement)->reason();
      if (raison != Qt::ActiveWindowFocusReason && raison != Qt::PopupFocusReason) {
        this->evenement([this] { affranchissement_.PoidsPerdFocus(); });
      }
    }
    return false;
  }
  return QWidget::eventFilter(objet, evenement);
}

} // namespace oblitrix
