// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <clocale>
#include <string>

namespace oblitrix::test {

// Puts the C library under the French locale for the life of the object, as QApplication does
// from LANG at a French desk, and gives the previous locale back afterwards.
class LocaleFrancaise
{
public:
  LocaleFrancaise()
  {
    const char* avant = std::setlocale(LC_ALL, nullptr);
    avant_ = avant != nullptr ? avant : "C";
    disponible_ = std::setlocale(LC_ALL, "fr_FR.UTF-8") != nullptr;
  }
  ~LocaleFrancaise() { std::setlocale(LC_ALL, avant_.c_str()); }
  LocaleFrancaise(const LocaleFrancaise&) = delete;
  LocaleFrancaise& operator=(const LocaleFrancaise&) = delete;

  // False when the system lacks fr_FR.UTF-8 (scripts/setup generates it).
  bool disponible() const { return disponible_; }

private:
  std::string avant_;
  bool disponible_ = false;
};

} // namespace oblitrix::test
