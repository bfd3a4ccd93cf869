// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

// What a file was when it was read, to tell before writing whether someone changed it since.
namespace oblitrix {

// A 64-bit digest of bytes (FNV-1a): enough to tell two versions of a small text file apart,
// not a defence against someone who can write the file.
std::uint64_t Condense(std::string_view octets);

class EmpreinteFichier
{
public:
  EmpreinteFichier() = default;

  // The file as it stands now: absent, or its identity, size, time and a digest of its bytes.
  static EmpreinteFichier De(const std::filesystem::path& chemin);

  // Same file and same bytes. A file only touched (same bytes) or replaced by the same bytes is
  // the same; one that appeared, vanished or holds other bytes is not.
  bool memeContenu(const EmpreinteFichier& autre) const;

  bool present() const { return present_; }

private:
  bool present_ = false;
  bool lisible_ = false;
  std::uintmax_t peripherique_ = 0;
  std::uintmax_t inode_ = 0;
  std::uintmax_t taille_ = 0;
  std::int64_t modifieNs_ = 0;
  std::uint64_t condense_ = 0;
};

} // namespace oblitrix
