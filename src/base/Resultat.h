// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace oblitrix {

// An error travels as a value with the French text the user will read.
struct Erreur
{
  std::string message;
  std::string titre;
};

// The value of an operation that may fail; never thrown, always returned.
template <class T> class [[nodiscard]] Resultat
{
public:
  Resultat(T valeur) : contenu_(std::move(valeur)) {}
  Resultat(Erreur erreur) : contenu_(std::move(erreur)) {}

  bool ok() const { return std::holds_alternative<T>(contenu_); }
  explicit operator bool() const { return ok(); }

  T& valeur() { return std::get<T>(contenu_); }
  const T& valeur() const { return std::get<T>(contenu_); }
  T& operator*() { return valeur(); }
  const T& operator*() const { return valeur(); }
  T* operator->() { return &valeur(); }
  const T* operator->() const { return &valeur(); }

  const Erreur& erreur() const { return std::get<Erreur>(contenu_); }

private:
  std::variant<T, Erreur> contenu_;
};

// Messages that do not stop an operation; the caller shows them (a message box, standard error).
using Avertissements = std::vector<std::string>;

// Outcome of an operation that yields nothing but may fail.
class [[nodiscard]] Statut
{
public:
  Statut() = default;
  Statut(Erreur erreur) : erreur_(std::move(erreur)), echec_(true) {}

  bool ok() const { return !echec_; }
  explicit operator bool() const { return ok(); }
  const Erreur& erreur() const { return erreur_; }

private:
  Erreur erreur_;
  bool echec_ = false;
};

} // namespace oblitrix
