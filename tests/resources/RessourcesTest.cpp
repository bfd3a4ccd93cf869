// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures and the click as the window loads them from its resources, beside the SVG they
// are drawn from, rendered by Qt's own SVG renderer (not the one the pictures were drawn with).
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QResource>
#include <QSvgRenderer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>

#include "app/Demarrage.h"
#include "app/ImageBrute.h"
#include "app/Images.h"
#include "support/ApplicationTest.h"

namespace {

// The SVG sources, which the program does not carry.
QString source(const QString& nom)
{
  return QStringLiteral(OBLITRIX_IMAGES_SOURCE "/") + nom;
}

QImage rendu(QSvgRenderer& svg, QSize taille)
{
  QImage image(taille, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter peintre(&image);
  svg.render(&peintre);
  return image;
}

int pixelsVisibles(const QImage& image)
{
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      n += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    }
  }
  return n;
}

// Two renderers draw the edges of the same shapes a little differently; a picture that is not
// the same differs by far more.
constexpr double SeuilEcartPng = 6.0;

// Sizes the window lays its controls out for, in pixels at 96 dpi.
const std::map<QString, QSize>& taillesAttendues()
{
  static const std::map<QString, QSize> tailles = {
      {"fond.svg", {634, 497}},          {"fermer.svg", {16, 14}},
      {"fermer-enfonce.svg", {16, 14}},  {"reduire.svg", {16, 14}},
      {"reduire-enfonce.svg", {16, 14}}, {"onglet-affranchissement.svg", {22, 15}},
      {"onglet-stock.svg", {11, 15}},    {"onglet-tarifs.svg", {12, 15}},
      {"france.svg", {48, 48}},          {"international.svg", {48, 48}},
      {"lettre.svg", {56, 40}},          {"colis.svg", {56, 40}},
      {"rapide.svg", {32, 32}},          {"economique.svg", {32, 32}},
      {"verte.svg", {32, 32}},           {"livre.svg", {32, 32}},
      {"suivie.svg", {32, 32}},          {"calculatrice.svg", {20, 20}},
      {"imprimer.svg", {28, 28}},        {"imprimer-grand.svg", {64, 64}},
      {"mise-a-jour.svg", {40, 40}},     {"animation-1.svg", {24, 32}},
      {"animation-2.svg", {24, 32}},     {"logo-credits.svg", {145, 50}},
      {"logo-lettre.svg", {27, 27}},     {"logo-colis.svg", {27, 27}},
      {"logo-rapide.svg", {27, 27}},     {"logo-economique.svg", {27, 27}},
      {"logo-verte.svg", {27, 27}},      {"logo-livre.svg", {27, 27}},
      {"logo-suivie.svg", {27, 27}},     {"presser.svg", {32, 32}},
      {"oblitrix.svg", {256, 256}},
  };
  return tailles;
}

TEST(Ressources, ChaqueImageSeDessineALaTailleDeSonEmplacement)
{
  std::map<QString, bool> vues;
  QDirIterator images(QStringLiteral(OBLITRIX_IMAGES_SOURCE), {QStringLiteral("*.svg")});
  while (images.hasNext()) {
    const QString chemin = images.next();
    const QString nom = images.fileName();
    SCOPED_TRACE(nom.toStdString());
    QSvgRenderer svg(chemin);
    ASSERT_TRUE(svg.isValid());
    const auto attendu = taillesAttendues().find(nom);
    ASSERT_NE(attendu, taillesAttendues().end()) << "image sans emplacement connu";
    EXPECT_EQ(svg.defaultSize(), attendu->second);
    // An element Qt's renderer ignores would leave the picture blank or nearly so.
    const QImage image = rendu(svg, svg.defaultSize());
    EXPECT_GT(pixelsVisibles(image), image.width() * image.height() / 5);
    vues[nom] = true;
  }
  for (const auto& [nom, taille] : taillesAttendues()) {
    EXPECT_TRUE(vues.count(nom)) << nom.toStdString() << " manque aux sources";
  }
}

// Mean difference of two pictures of the same size, channel by channel over premultiplied
// pixels, in units of 1/255.
double ecartMoyen(const QImage& a, const QImage& b)
{
  const QImage pa = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QImage pb = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  double somme = 0;
  for (int y = 0; y < pa.height(); ++y) {
    for (int x = 0; x < pa.width(); ++x) {
      const QRgb u = pa.pixel(x, y);
      const QRgb v = pb.pixel(x, y);
      somme += std::abs(qRed(u) - qRed(v)) + std::abs(qGreen(u) - qGreen(v)) +
               std::abs(qBlue(u) - qBlue(v)) + std::abs(qAlpha(u) - qAlpha(v));
    }
  }
  return somme / (4.0 * pa.width() * pa.height());
}

// The size of the PNG the window reads: the SVG's own, but for the window's icon, which the
// window carries small (the desktop draws its large icons from the installed theme).
QSize tailleDuPng(const QString& nom, QSize tailleSvg)
{
  return nom == QLatin1String("oblitrix.svg") ? QSize(64, 64) : tailleSvg;
}

// The window draws the PNG made from each SVG, at its size and at twice it: each must still be
// the picture of its SVG (scripts/generer-images makes them again after a change).
TEST(Ressources, ChaquePngEstLImageDeSonSvgASaTailleEtAuDouble)
{
  for (const auto& [nom, tailleSvg] : taillesAttendues()) {
    if (nom == QLatin1String("presser.svg")) {
      continue;
    }
    const QSize taille = tailleDuPng(nom, tailleSvg);
    QSvgRenderer svg(source(nom));
    for (const int facteur : {1, 2}) {
      const QString png = QStringLiteral(":/images/") + nom.chopped(4) +
                          (facteur == 2 ? QStringLiteral("@2x.png") : QStringLiteral(".png"));
      SCOPED_TRACE(png.toStdString());
      QImageReader lecteur(png, QByteArrayLiteral("png"));
      lecteur.setAutoDetectImageFormat(false);
      const QImage image = lecteur.read();
      ASSERT_FALSE(image.isNull()) << lecteur.errorString().toStdString();
      ASSERT_EQ(image.size(), taille * facteur);
      EXPECT_LT(ecartMoyen(image, rendu(svg, taille * facteur)), SeuilEcartPng);
    }
  }
}

// The program carries its pictures as PNG (no SVG, whose engine would load at start), each at
// its size and at twice it.
TEST(Ressources, LaFenetrePorteSesImagesEnPngSeulement)
{
  int vues = 0;
  QDirIterator images(QStringLiteral(":/images"));
  while (images.hasNext()) {
    const QString chemin = images.next();
    SCOPED_TRACE(chemin.toStdString());
    ASSERT_TRUE(chemin.endsWith(QLatin1String(".png")));
    EXPECT_FALSE(oblitrix::Images::pixmap(chemin).isNull());
    if (chemin.endsWith(QLatin1String("@2x.png")) ||
        chemin.endsWith(QLatin1String("presser.png"))) {
      continue;
    }
    EXPECT_TRUE(QFile::exists(chemin.chopped(4) + QStringLiteral("@2x.png")));
    ++vues;
  }
  EXPECT_EQ(vues, static_cast<int>(taillesAttendues().size()) - 1);
}

// On a screen of pixel ratio 2 (run with QT_SCALE_FACTOR=2) the window draws the pictures at
// twice their size; elsewhere the larger ones are not even read.
TEST(RessourcesEchelleDeux, LesImagesDoublesServentLesEcransDoubles)
{
  oblitrix::PreparerApplication();
  const QString simple = QStringLiteral(":/images/lettre.png");
  const QImage double_ = QPixmap(QStringLiteral(":/images/lettre@2x.png")).toImage();
  const QIcon icone = oblitrix::Images::icone(simple);
  if (qGuiApp->devicePixelRatio() < 2) {
    EXPECT_EQ(icone.availableSizes(), QList<QSize>{QSize(56, 40)});
    return;
  }
  const QPixmap dessin = icone.pixmap(QSize(56, 40));
  EXPECT_EQ(dessin.devicePixelRatio(), 2.0);
  EXPECT_EQ(dessin.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
            double_.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

// The window takes its pictures ready to draw, prepared from the PNG while the program was
// built: each must be its PNG, pixel for pixel, and every PNG must have one.
TEST(Ressources, ChaqueImagePreteADessinerEstSonPngAuPixelPres)
{
  oblitrix::PreparerApplication();
  int vues = 0;
  QDirIterator images(QStringLiteral(":/images"), {QStringLiteral("*.png")});
  while (images.hasNext()) {
    const QString png = images.next();
    SCOPED_TRACE(png.toStdString());
    const QResource brute(QStringLiteral(":/brutes/") + images.fileName().chopped(4) +
                          QStringLiteral(".brute"));
    ASSERT_TRUE(brute.isValid()) << "image prête absente";
    const QImage pret = oblitrix::ImageBrute::Decoder(brute.uncompressedData());
    QImageReader lecteur(png, QByteArrayLiteral("png"));
    lecteur.setAutoDetectImageFormat(false);
    const QImage lu = lecteur.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_FALSE(pret.isNull());
    EXPECT_EQ(pret, lu);
    // A pixmap keeps an opaque picture without its alpha channel.
    EXPECT_EQ(oblitrix::Images::pixmap(png).toImage().convertToFormat(
                  QImage::Format_ARGB32_Premultiplied),
              lu)
        << "la fenêtre dessine l'image prête";
    ++vues;
  }
  EXPECT_GT(vues, 60);
}

// What is not a prepared picture of this machine is refused, never read out of its bounds.
TEST(Ressources, UneImagePreteMalFormeeEstRefusee)
{
  QImage carre(3, 2, QImage::Format_ARGB32_Premultiplied);
  carre.fill(qRgba(10, 20, 30, 40));
  const QByteArray bonne = oblitrix::ImageBrute::Encoder(carre);
  ASSERT_EQ(oblitrix::ImageBrute::Decoder(bonne), carre);

  const auto modifiee = [&bonne](int position, char octet) {
    QByteArray o = bonne;
    o[position] = octet;
    return o;
  };
  const struct
  {
    const char* cas;
    QByteArray octets;
  } cas[] = {
      {"vide", QByteArray()},
      {"entête coupé", bonne.left(10)},
      {"dernier pixel coupé", bonne.chopped(1)},
      {"un octet de trop", bonne + 'x'},
      {"autre signature", modifiee(0, 'X')},
      {"autre ordre des octets", modifiee(4, 0x01)},
      {"largeur nulle", modifiee(8, 0)},
      {"hauteur immense", modifiee(15, 0x40)},
  };
  for (const auto& c : cas) {
    EXPECT_TRUE(oblitrix::ImageBrute::Decoder(c.octets).isNull()) << c.cas;
  }
}

TEST(Ressources, LePointeurAppuieParLeBoutDuDoigt)
{
  const QImage pointeur = QPixmap(QStringLiteral(":/images/presser.png")).toImage();
  ASSERT_EQ(pointeur.size(), QSize(32, 32));
  // The hot spot (8, 24) is on the finger tip; just below it, the hand has ended.
  EXPECT_EQ(qAlpha(pointeur.pixel(8, 24)), 255);
  EXPECT_LT(qAlpha(pointeur.pixel(8, 26)), 255);
}

TEST(Ressources, LaSecondeImageDeLAnimationCouvreLaPremiere)
{
  // Image1 sits 4 pixels lower than Image10, which lies over it: whatever Image1 draws must be
  // hidden while Image10 is shown.
  QSvgRenderer premiere(source(QStringLiteral("animation-1.svg")));
  QSvgRenderer seconde(source(QStringLiteral("animation-2.svg")));
  const QImage dessous = rendu(premiere, premiere.defaultSize());
  const QImage dessus = rendu(seconde, seconde.defaultSize());
  constexpr int decalage = 4;
  for (int y = 0; y < dessous.height(); ++y) {
    for (int x = 0; x < dessous.width(); ++x) {
      const int alpha = qAlpha(dessous.pixel(x, y));
      if (alpha == 0) {
        continue;
      }
      ASSERT_LT(y + decalage, dessus.height()) << "pixel " << x << ", " << y << " dépasse";
      EXPECT_GE(qAlpha(dessus.pixel(x, y + decalage)), alpha) << "pixel " << x << ", " << y;
    }
  }
}

std::uint32_t mot32(const QByteArray& octets, int position)
{
  const auto* p = reinterpret_cast<const unsigned char*>(octets.constData()) + position;
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t mot16(const QByteArray& octets, int position)
{
  const auto* p = reinterpret_cast<const unsigned char*>(octets.constData()) + position;
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

TEST(Ressources, LeClicEstUnPcmHuitBitsMonoQuiSEteint)
{
  QFile fichier(QStringLiteral(":/sons/clic.wav"));
  ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
  const QByteArray wav = fichier.readAll();
  ASSERT_EQ(wav.size(), 44 + 1704);
  EXPECT_EQ(wav.mid(0, 4), "RIFF");
  EXPECT_EQ(mot32(wav, 4), static_cast<std::uint32_t>(wav.size() - 8));
  EXPECT_EQ(wav.mid(8, 8), "WAVEfmt ");
  EXPECT_EQ(mot32(wav, 16), 16u);
  EXPECT_EQ(mot16(wav, 20), 1) << "PCM";
  EXPECT_EQ(mot16(wav, 22), 1) << "mono";
  EXPECT_EQ(mot32(wav, 24), 11025u);
  EXPECT_EQ(mot32(wav, 28), 11025u) << "octets par seconde";
  EXPECT_EQ(mot16(wav, 32), 1) << "octets par échantillon";
  EXPECT_EQ(mot16(wav, 34), 8) << "bits";
  EXPECT_EQ(wav.mid(36, 4), "data");
  ASSERT_EQ(mot32(wav, 40), 1704u);

  // Unsigned 8-bit samples around 128: a clear burst at first, then silence, so that the
  // end of the sound makes no pop of its own.
  const auto echantillon = [&wav](int i) { return static_cast<unsigned char>(wav[44 + i]) - 128; };
  int crete = 0;
  for (int i = 0; i < 220; ++i) {
    crete = std::max(crete, std::abs(echantillon(i)));
  }
  EXPECT_GT(crete, 40);
  for (int i = 1704 - 551; i < 1704; ++i) {
    EXPECT_LE(std::abs(echantillon(i)), 1) << "échantillon " << i;
  }
}

} // namespace
