#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace oblitrix::test {

// One run of oblitrix-cli: what it wrote and how it ended.
struct ExecutionCli
{
  int statut = -1;
  std::string sortie;
  std::string erreurs;
};

// The day every run takes as today unless its arguments give --aujourdhui.
inline constexpr const char* JourDesEssais = "2026-06-15";

// Runs the built oblitrix-cli with these arguments, without a shell.
ExecutionCli executerCli(const std::vector<std::string>& arguments);

} // namespace oblitrix::test
