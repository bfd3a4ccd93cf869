#include <iostream>

#include "Version.h"

int main()
{
  std::cout << "oblitrix-cli " << oblitrix::VersionAppli() << '\n';
  return 0;
}
