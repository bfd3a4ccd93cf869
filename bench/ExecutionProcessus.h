// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

// Runs a program to its end, its output thrown away: its peak memory in KiB, or -1 when it
// could not start or failed.
inline long ExecuterSansSortie(std::vector<std::string> arguments)
{
  std::vector<char*> argv;
  for (auto& a : arguments) {
    argv.push_back(a.data());
  }
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const bool lance = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (!lance) {
    return -1;
  }
  int statut = 0;
  rusage usage{};
  ::wait4(pid, &statut, 0, &usage);
  return WIFEXITED(statut) && WEXITSTATUS(statut) == 0 ? usage.ru_maxrss : -1;
}
