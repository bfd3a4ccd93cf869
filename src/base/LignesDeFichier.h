// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Resultat.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string_view>

// The lines of a file that only grows by whole lines (a journal), read a block at a time, in
// bounded memory however long the file: from its start, or from its end for what is sought
// near it. Only lines closed by their line end count: a last line without one is a write a crash
// cut. An absent file has no lines; what is not a regular file is refused.
namespace oblitrix {

// Longer lines are no lines of ours: they are passed over unread.
inline constexpr std::size_t LongueurMaximumLigne = 1024 * 1024;

// Hands each line to `ligne`, without its line end, from the first.
Statut LireLignesCloses(const std::filesystem::path& chemin,
                        const std::function<void(std::string_view)>& ligne);

// Hands each line to `ligne`, without its line end, from the last, until it returns false.
Statut LireLignesClosesALEnvers(const std::filesystem::path& chemin,
                                const std::function<bool(std::string_view)>& ligne);

} // namespace oblitrix
