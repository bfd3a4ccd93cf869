// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The maker's web site: the product page and the online help live there.
namespace oblitrix {

inline constexpr const char* SiteFabricant = "https://www.oblitrix.fr";
inline constexpr const char* PageProduit = "/timbres.htm";
inline constexpr const char* PageAide = "/oblitrix.html";
inline constexpr const char* AncreAide = "Description de l'application";

} // namespace oblitrix
