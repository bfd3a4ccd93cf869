// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Resultat.h"

#include <filesystem>
#include <string_view>
#include <vector>

namespace oblitrix {

// One run-time module of the program: a shared object loaded at its first use (the click's
// sound, the printing, the update's network side), so that the libraries it carries are not paid
// for at every start.
struct DescriptionModule
{
  std::string_view fichier;     // "oblitrix-impression.so"
  std::string_view designation; // "le module d'impression d'Oblitrix", for the messages
  std::string_view fabrique;    // the function it exports, which makes its object
};

// Finds and loads the run-time modules, the same way for the window and the command line: from
// the program's own real location only, never from the current folder or the environment.
class ChargeurModules
{
public:
  // The program's own file, symbolic links resolved; empty when the system does not say.
  static std::filesystem::path ProgrammeCourant();

  // Where a module file is looked for, in order: the installed program's private folder of
  // modules, beside the program (a portable copy), and, for a program of the build tree only,
  // the build's folder of modules. A program without a known place looks nowhere.
  static std::vector<std::filesystem::path> Emplacements(std::string_view fichier,
                                                         const std::filesystem::path& programme);

  // The factory of the first of these places that holds the module, loaded for the program's
  // life (the objects the factory makes live in it). Otherwise an error, in French: the module
  // is missing or unusable, with the last reason met, and the advice to reinstall.
  template <typename Fabrique>
  static Resultat<Fabrique> ChargerFabrique(const DescriptionModule& module,
                                            const std::vector<std::filesystem::path>& emplacements)
  {
    Resultat<void*> symbole = ChargerSymbole(module, emplacements);
    if (!symbole) {
      return symbole.erreur();
    }
    // POSIX guarantees that the address of a function survives this conversion.
    return reinterpret_cast<Fabrique>(*symbole);
  }

  // The same from the program's own places.
  template <typename Fabrique>
  static Resultat<Fabrique> ChargerFabrique(const DescriptionModule& module)
  {
    return ChargerFabrique<Fabrique>(module, Emplacements(module.fichier, ProgrammeCourant()));
  }

private:
  static Resultat<void*> ChargerSymbole(const DescriptionModule& module,
                                        const std::vector<std::filesystem::path>& emplacements);
};

} // namespace oblitrix
