// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Programme.h"

#include <iostream>

int main(int argc, char** argv)
{
  return oblitrix::cli::Lancer({argv + (argc > 0 ? 1 : 0), argv + argc}, std::cout, std::cerr);
}
