// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace oblitrix {

// The update password's protected form in the settings: encrypted (libsodium secretbox) under a
// random key of this user, kept in a file only the user can read, and written as base64.
class CoffreMotDePasse
{
public:
  // cheminCle: the key file, created on first use with mode 0600.
  explicit CoffreMotDePasse(QString cheminCle = CheminCleParDefaut());

  // The key file in the user's configuration folder, beside the settings.
  static QString CheminCleParDefaut();

  // The form to store; empty for an empty password, or when no key can be made (the password is
  // then not stored rather than stored in clear).
  QString Proteger(const QString& motDePasse) const;

  // The password back; empty when the form is empty, damaged or made under another key.
  QString Retrouver(const QString& forme) const;

private:
  QString cheminCle_;
};

} // namespace oblitrix
