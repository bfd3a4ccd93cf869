// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/plateforme/ReglagesMaj.h"

#include "update/MiseAJour.h"
#include "update/plateforme/CoffreMotDePasse.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace oblitrix {

namespace {

QString Lire(const char* cle, const QString& defaut = {})
{
  const QSettings magasin(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("TIMBRES"),
                          QStringLiteral("TIMBRES"));
  return magasin.value(QStringLiteral("MAJ/") + QLatin1String(cle), defaut).toString();
}

} // namespace

QString ReglagesMaj::Utilisateur()
{
  return Lire("UTILISATEUR");
}

QString ReglagesMaj::MotDePasse()
{
  return CoffreMotDePasse(CheminCle()).Retrouver(Lire("MOTPASSE"));
}

QString ReglagesMaj::Adresse()
{
  return Lire("ADRESSE", QString::fromUtf8(AdresseMajParDefaut.data(), AdresseMajParDefaut.size()));
}

QString ReglagesMaj::CheminCle()
{
  const QSettings magasin(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("TIMBRES"),
                          QStringLiteral("TIMBRES"));
  return QFileInfo(magasin.fileName()).absoluteDir().filePath(QStringLiteral("motdepasse.cle"));
}

bool ReglagesMaj::PaquetDistribution()
{
  return OBLITRIX_PAQUET_DISTRIBUTION != 0;
}

} // namespace oblitrix
