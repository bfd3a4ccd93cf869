// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <nlohmann/json.hpp>

namespace oblitrix {
class Affranchissement;
}

namespace oblitrix::cli {

// The price of the item as `tarif --json` writes it; `solutions --json` extends the same object.
nlohmann::json ObjetTarif(const Affranchissement& affranchissement);

} // namespace oblitrix::cli
