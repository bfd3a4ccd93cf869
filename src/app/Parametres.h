// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace oblitrix {

// Every setting the program keeps, by its meaning.
enum class Reglage {
  PositionHaut,
  PositionGauche,
  BoutonsSonores,
  LancementAuto,
  RechercheExhaustive,
  MaxTimbres,
  Utilisateur,
  MotDePasse,
  AdresseMaj,
  TempsLimiteLot, // seconds to prove a batch's plan
};

struct DefinitionReglage
{
  Reglage reglage;
  const char* section;
  const char* cle;
  const char* defaut;
};

// The per-user settings store of application "TIMBRES": one table of sections, keys and
// defaults, every value read and written as text.
class Parametres
{
public:
  static constexpr const char* Application = "TIMBRES";

  // While a Lot lives, settings are read and written through one store, opened once: the
  // window's start reads a dozen of them, and each opening looks at three files on the disk.
  // Outside a Lot, each call opens the store afresh and so sees what was written meanwhile.
  class Lot
  {
  public:
    Lot();
    ~Lot();
    Lot(const Lot&) = delete;
    Lot& operator=(const Lot&) = delete;

  private:
    bool proprietaire_ = false;
  };

  // Keeps the store in another folder (tests); call before any setting is read.
  static void utiliserDossier(const QString& dossier);

  static const DefinitionReglage& definition(Reglage reglage);

  // The stored text, or the table's default (or the one given) when the key is absent.
  static QString lire(Reglage reglage);
  static QString lire(Reglage reglage, const QString& defaut);
  static void ecrire(Reglage reglage, const QString& texte);

  // A whole number kept between minimum and maximum; `defaut` when the text is not one.
  static int lireEntier(Reglage reglage, int minimum, int maximum, int defaut);

  // A flag is on only when its text is exactly "1"; it is written "1" or "0".
  static bool lireDrapeau(Reglage reglage);
  static void ecrireDrapeau(Reglage reglage, bool valeur);

  // The update password: the store holds it only in its protected form.
  static QString lireMotDePasse();
  static void ecrireMotDePasse(const QString& motDePasse);

  // The one place that turns the password into its stored form and back.
  static QString protegerMotDePasse(const QString& motDePasse);
  static QString retrouverMotDePasse(const QString& formeProtegee);
};

} // namespace oblitrix
