// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace CLI {
class App;
class Validator;
class ParseError;
} // namespace CLI

namespace oblitrix::cli {

// A value refused by one of the program's own checks, its French message ready to print.
class RefusArgument : public std::runtime_error
{
public:
  using std::runtime_error::runtime_error;
};

// A whole number from `minimum` to `maximum`, written in ASCII digits; anything else is refused
// with a French message naming the option.
CLI::Validator EntierEntre(const std::string& option, std::int64_t minimum, std::int64_t maximum);

// Checks the arguments (without the program's name) against the options and commands declared,
// before the parser sees them, and says in French what is wrong: an unknown option or command,
// a missing or empty value, a value given to a flag, an option given twice, an extra argument.
// Nothing when the parser may go on (help and version included).
std::optional<std::string> VerifierArguments(const CLI::App& programme,
                                             const std::vector<std::string>& arguments);

// The French message for a refusal that passed the checks above, built from the error's kind
// alone: the parser's English never reaches the user.
std::string MessageDeRefus(const CLI::ParseError& erreur, const CLI::App& programme);

} // namespace oblitrix::cli
