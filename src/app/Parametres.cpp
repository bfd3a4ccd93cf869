// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Parametres.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include "solver/PlanificateurLot.h"
#include "solver/RechercheExhaustive.h"
#include "update/MiseAJour.h"
#include "update/plateforme/CoffreMotDePasse.h"

#include <algorithm>
#include <array>

namespace oblitrix {

namespace {

// A number written in decimal at compile time, so that a setting's default text comes from the
// constant its users read.
template <int N>
constexpr std::array<char, 12> TexteEntier = [] {
  static_assert(N >= 0);
  std::array<char, 12> texte{};
  int chiffres = 1;
  for (int reste = N / 10; reste != 0; reste /= 10) {
    ++chiffres;
  }
  int valeur = N;
  for (int i = chiffres - 1; i >= 0; --i) {
    texte[static_cast<std::size_t>(i)] = static_cast<char>('0' + valeur % 10);
    valeur /= 10;
  }
  return texte;
}();

// The position defaults centre the window; the window computes them and passes them in.
constexpr auto Table = std::to_array<DefinitionReglage>({
    {Reglage::PositionHaut, "POSITION", "TOPTIMBRES", ""},
    {Reglage::PositionGauche, "POSITION", "LEFTTIMBRES", ""},
    {Reglage::BoutonsSonores, "GENERAL", "BOUTON", "1"},
    {Reglage::LancementAuto, "GENERAL", "LANCEMENT", "0"},
    {Reglage::RechercheExhaustive, "GENERAL", "EXHAUSTIVE", "0"},
    {Reglage::MaxTimbres, "GENERAL", "MAXTIMBRES",
     TexteEntier<RechercheExhaustive::MaxTimbresParDefaut>.data()},
    {Reglage::Utilisateur, "MAJ", "UTILISATEUR", ""},
    {Reglage::MotDePasse, "MAJ", "MOTPASSE", ""},
    {Reglage::AdresseMaj, "MAJ", "ADRESSE", AdresseMajParDefaut.data()},
    {Reglage::TempsLimiteLot, "GENERAL", "TEMPSLOT",
     TexteEntier<PlanificateurLot::TempsLimiteParDefaut>.data()},
});

// QSettings writes any INI group named "general", whatever its case, as "[%General]" and reads
// that back as the group "General": a key kept under "GENERAL" would come back under another
// name (and a second "[%General]" section would follow). The section "GENERAL" is therefore
// held under "General", which the file keeps as "[%General]" and returns unchanged; files
// written by earlier versions hold their values there already.
QString groupe(const DefinitionReglage& d)
{
  const QString section = QString::fromLatin1(d.section);
  return section.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0
             ? QStringLiteral("General")
             : section;
}

QString chemin(const DefinitionReglage& d)
{
  return groupe(d) + QLatin1Char('/') + QString::fromLatin1(d.cle);
}

// A file edited by hand with a literal "[GENERAL]" section: QSettings reads its keys as keys of
// no group.
QString cheminSansGroupe(const DefinitionReglage& d)
{
  return groupe(d) == QLatin1String("General") ? QString::fromLatin1(d.cle) : QString();
}

QSettings magasin()
{
  return QSettings(QSettings::NativeFormat, QSettings::UserScope,
                   QString::fromLatin1(Parametres::Application),
                   QString::fromLatin1(Parametres::Application));
}

// The store of the Lot in progress, if any.
QSettings* magasinDuLot = nullptr;

// Runs f on the store of the Lot in progress, or on one opened for this call alone.
template <class F> decltype(auto) avecMagasin(F&& f)
{
  if (magasinDuLot != nullptr) {
    return f(*magasinDuLot);
  }
  QSettings m = magasin();
  return f(m);
}

// The password's key lives beside the settings file, in the same user's folder.
QString cheminCleMotDePasse()
{
  return QFileInfo(magasin().fileName()).absoluteDir().filePath(QStringLiteral("motdepasse.cle"));
}

} // namespace

Parametres::Lot::Lot()
{
  if (magasinDuLot == nullptr) {
    magasinDuLot =
        new QSettings(QSettings::NativeFormat, QSettings::UserScope,
                      QString::fromLatin1(Application), QString::fromLatin1(Application));
    proprietaire_ = true;
  }
}

Parametres::Lot::~Lot()
{
  if (proprietaire_) {
    delete magasinDuLot;
    magasinDuLot = nullptr;
  }
}

void Parametres::utiliserDossier(const QString& dossier)
{
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dossier);
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dossier);
}

const DefinitionReglage& Parametres::definition(Reglage reglage)
{
  for (const auto& d : Table) {
    if (d.reglage == reglage) {
      return d;
    }
  }
  return Table.front();
}

QString Parametres::lire(Reglage reglage)
{
  return lire(reglage, QString::fromLatin1(definition(reglage).defaut));
}

QString Parametres::lire(Reglage reglage, const QString& defaut)
{
  const DefinitionReglage& d = definition(reglage);
  return avecMagasin([&d, &defaut](const QSettings& m) {
    if (!m.contains(chemin(d))) {
      const QString ancien = cheminSansGroupe(d);
      return !ancien.isEmpty() && m.contains(ancien) ? m.value(ancien).toString() : defaut;
    }
    return m.value(chemin(d)).toString();
  });
}

void Parametres::ecrire(Reglage reglage, const QString& texte)
{
  const DefinitionReglage& d = definition(reglage);
  avecMagasin([&d, &texte](QSettings& m) {
    const QString ancien = cheminSansGroupe(d);
    // The same text already stored, in its own section: the file stays as it is, without a
    // rewrite that waits for the disk (the window writes some settings each time it starts).
    if (m.contains(chemin(d)) && m.value(chemin(d)).toString() == texte &&
        (ancien.isEmpty() || !m.contains(ancien))) {
      return;
    }
    m.setValue(chemin(d), texte);
    if (!ancien.isEmpty()) {
      m.remove(ancien);
    }
    m.sync();
  });
}

int Parametres::lireEntier(Reglage reglage, int minimum, int maximum, int defaut)
{
  bool estNombre = false;
  const int valeur = lire(reglage).trimmed().toInt(&estNombre);
  return estNombre ? std::clamp(valeur, minimum, maximum) : defaut;
}

bool Parametres::lireDrapeau(Reglage reglage)
{
  return lire(reglage) == QLatin1String("1");
}

void Parametres::ecrireDrapeau(Reglage reglage, bool valeur)
{
  ecrire(reglage, valeur ? QStringLiteral("1") : QStringLiteral("0"));
}

QString Parametres::lireMotDePasse()
{
  const QString stocke = lire(Reglage::MotDePasse);
  return stocke.isEmpty() ? QString() : retrouverMotDePasse(stocke);
}

void Parametres::ecrireMotDePasse(const QString& motDePasse)
{
  ecrire(Reglage::MotDePasse, motDePasse.isEmpty() ? QString() : protegerMotDePasse(motDePasse));
}

QString Parametres::protegerMotDePasse(const QString& motDePasse)
{
  return CoffreMotDePasse(cheminCleMotDePasse()).Proteger(motDePasse);
}

QString Parametres::retrouverMotDePasse(const QString& formeProtegee)
{
  return CoffreMotDePasse(cheminCleMotDePasse()).Retrouver(formeProtegee);
}

} // namespace oblitrix
