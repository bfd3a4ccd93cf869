// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// SHA-256 of a file of the update, as the maker's description lists it.
namespace oblitrix {

// The 64 lowercase hexadecimal digits of the SHA-256 of the bytes.
std::string EmpreinteSha256(std::string_view octets);

} // namespace oblitrix
