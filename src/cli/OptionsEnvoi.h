// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tariffs/Affranchissement.h"
#include "tariffs/Destinations.h"

#include <optional>
#include <string>

namespace CLI {
class App;
class Option;
} // namespace CLI

namespace oblitrix::cli {

// The words that describe a mail item, as the options give them; a word not given leaves the
// choice as it stands.
struct ChoixEnvoi
{
  std::optional<std::string> format, destination, pays, envoi, recommande, poids;
};

// The options that describe the mail item, shared by the commands that price one:
// --format, --destination, --pays, --envoi, --recommande, --poids.
class OptionsEnvoi
{
public:
  // Adds the six options to a subcommand.
  void Declarer(CLI::App& commande);

  // Applies the options given to the model as a user clicks them, in this order: format,
  // destination family, country, service, registration level, weight. A choice the window would
  // not offer at that point stops there, and so does a --poids that is no weight: its French
  // message comes back (exit status 2).
  std::optional<std::string> Appliquer(Affranchissement& affranchissement,
                                       const Destinations& destinations) const;
  // The same for words read elsewhere (a line of a batch file).
  static std::optional<std::string> Appliquer(Affranchissement& affranchissement,
                                              const Destinations& destinations,
                                              const ChoixEnvoi& choix);

private:
  std::string format_;
  std::string destination_;
  std::string pays_;
  std::string envoi_;
  std::string recommande_;
  std::string poids_;
  CLI::Option* optionFormat_ = nullptr;
  CLI::Option* optionDestination_ = nullptr;
  CLI::Option* optionPays_ = nullptr;
  CLI::Option* optionEnvoi_ = nullptr;
  CLI::Option* optionRecommande_ = nullptr;
  CLI::Option* optionPoids_ = nullptr;
};

} // namespace oblitrix::cli
