// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace oblitrix::test {

// One run of oblitrix-cli: what it wrote and how it ended.
struct ExecutionCli
{
  int statut = -1;       // exit status, -1 when it did not exit by itself
  bool plantage = false; // ended by a signal (a crash, an abort)
  std::string sortie;
  std::string erreurs;
};

// The day every run takes as today unless its arguments give --aujourdhui.
inline constexpr const char* JourDesEssais = "2026-06-15";

// How to run it beyond the arguments.
struct LancementCli
{
  std::vector<std::string> arguments;
  std::string entree; // its standard input, then end of file
  // Its settings folder (XDG_CONFIG_HOME); by default a fresh one, so that no run reads the
  // settings of the person running the tests.
  std::optional<std::filesystem::path> configuration;
  // Adds --aujourdhui JourDesEssais unless the arguments give a day.
  bool jourDesEssais = true;
};

// The built oblitrix-cli.
std::filesystem::path programmeCli();

// Runs the built oblitrix-cli, without a shell, under the caller's locale as long as it reads
// UTF-8 (C.UTF-8 otherwise).
ExecutionCli executerCli(const LancementCli& lancement);
// The same with another copy of the program (one moved away from its modules).
ExecutionCli executerCli(const LancementCli& lancement, const std::filesystem::path& programme);
ExecutionCli executerCli(const std::vector<std::string>& arguments);

} // namespace oblitrix::test
