// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPoint>
#include <QRegion>
#include <QSize>

#include <functional>

class QHBoxLayout;
class QLabel;
class QWidget;
class QToolButton;
class QUrl;

namespace oblitrix {

// The rounded rectangle of the window's outline, in pixels.
struct RegionFenetre
{
  int gauche = 0;
  int haut = 0;
  int droite = 0;
  int bas = 0;
  int ellipseLargeur = 0;
  int ellipseHauteur = 0;

  bool operator==(const RegionFenetre&) const = default;
};

// The window's own frame: the rounded outline, the title strip with its shadowed caption,
// the move by the strip, the close picture, the minimise button and the closing fade.
class Chrome : public QObject
{
  Q_OBJECT

public:
  // Makes the title controls of the window and watches its presses; the window puts the strip
  // (bandeau) at the top of its layout.
  explicit Chrome(QWidget* fenetre);

  // The title strip: the shadowed caption on the left, the minimise and close pictures on the
  // right, as high as the caption's font needs.
  QHBoxLayout* bandeau() const { return bandeau_; }

  // The outline at the given scales and origin, for a screen of so many twips per pixel.
  static RegionFenetre CreerRegionFenetre(double echelleX, double echelleY, int gauche, int haut,
                                          double twipsParPixelX = 15.0,
                                          double twipsParPixelY = 15.0);
  static QRegion regionArrondie(const RegionFenetre& region);
  // The outline of a window of this size: its corners rounded as at the usual size, its right
  // and bottom sides a little beyond its edges.
  static RegionFenetre regionPour(const QSize& taille);

  // Cuts the window to the outline, now and whenever its size changes: a mask without a
  // compositor, translucency with one.
  void appliquerContour();
  bool translucide() const { return translucide_; }

  // 500 where the platform shows translucent windows (so the fade can be seen), 0 elsewhere.
  static int VersionWindows();
  static bool compositeurPresent();

  void setTitre(const QString& titre);

  // Opens an address in the user's default browser; failures are silent.
  static void OuvrirDocument(const QString& adresse);
  // Tests open addresses elsewhere.
  static void remplacerOuvreur(std::function<void(const QUrl&)> fonction);

  // One step of the fade: opacity from 0 (invisible) to 255 (opaque), out-of-range ignored.
  void MakeTransparent(int perc);
  // The first and second phase of the closing fade.
  void fonduDebut();
  void fonduFin();

  // A press at this point of the window's background starts a move when it lies in the
  // drag band (below 19 units of 15.08999 twips from the top edge), or in a title strip grown
  // taller with the font (hauteurBandeau pixels).
  static bool dansBandeDeplacement(const QPoint& position, int hauteurBandeau = 0);

  QLabel* labelTitre1() const { return titre1_; }
  QLabel* labelTitre2() const { return titre2_; }
  QToolButton* boutonFermer() const { return fermer_; }
  QToolButton* boutonReduire() const { return reduire_; }
  bool fermerEnfonce() const { return fermerEnfonce_; }

protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
  // The caption in the scheme's colour of highlighted text, its shadow in black.
  void colorerTitre();
  void commencerDeplacement(const QPoint& positionGlobale);

  QWidget* fenetre_;
  QHBoxLayout* bandeau_ = nullptr;
  QLabel* titre1_ = nullptr;
  QLabel* titre2_ = nullptr;
  QToolButton* fermer_ = nullptr;
  QToolButton* reduire_ = nullptr;
  bool translucide_ = false;
  bool contour_ = false;
  bool fermerEnfonce_ = false;
  bool deplacementManuel_ = false;
  QPoint ecartDeplacement_;
};

} // namespace oblitrix
