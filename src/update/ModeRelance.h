// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <filesystem>

#include "update/InterfacesMiseAJour.h"

// The relaunch mode "/U": the fetched program takes the place of the old one once the running
// instance has ended, then the program starts again normally.
namespace oblitrix {

class InstanceEnCours
{
public:
  virtual ~InstanceEnCours() = default;
  // True while another instance of the program holds its lock.
  virtual bool Occupee() = 0;
  virtual void Patienter(std::chrono::milliseconds duree) = 0;
};

inline constexpr std::chrono::milliseconds IntervalleRelance{100};
inline constexpr std::chrono::milliseconds AttenteMaxRelance{30000};

struct IssueRelance
{
  bool instanceTerminee = false; // the lock was released within the wait
  bool copie = false;            // the new file now stands in place of the program
  bool demarre = false;
};

// The program to replace, whichever of the two files runs the relaunch: "…/oblitrix2" stands
// for "…/oblitrix".
std::filesystem::path ProgrammeARemplacer(const std::filesystem::path& executableCourant);

// Copies the new file over the program, keeping the program's permissions, through a temporary
// file renamed in place so that a failure leaves the program whole.
bool RemplacerProgramme(const std::filesystem::path& nouveau,
                        const std::filesystem::path& programme);

// Waits for the running instance (every 100 ms, at most 30 s), replaces the program and starts
// it; a failed copy starts the previous program unchanged.
IssueRelance ExecuterRelance(const std::filesystem::path& executableCourant,
                             InstanceEnCours& instance, Processus& processus);

} // namespace oblitrix
