// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

// A fuzz target's check run without libFuzzer, over its seeds: every file named, and every file
// of every folder named, is one input. A check that fails aborts, as under the fuzzer, so every
// input that once found a fault stays a test.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille);

int main(int argc, char** argv)
{
  namespace fs = std::filesystem;
  std::vector<fs::path> graines;
  for (int i = 1; i < argc; ++i) {
    const fs::path chemin = argv[i];
    if (fs::is_directory(chemin)) {
      for (const auto& entree : fs::directory_iterator(chemin)) {
        if (entree.is_regular_file()) {
          graines.push_back(entree.path());
        }
      }
    } else {
      graines.push_back(chemin);
    }
  }
  std::sort(graines.begin(), graines.end());
  if (graines.empty()) {
    std::cerr << "Aucune graine à rejouer.\n";
    return 1;
  }
  for (const fs::path& graine : graines) {
    std::ifstream flux(graine, std::ios::binary);
    const std::string octets((std::istreambuf_iterator<char>(flux)),
                             std::istreambuf_iterator<char>());
    if (!flux.good() && !flux.eof()) {
      std::cerr << "Graine illisible : " << graine.string() << '\n';
      return 1;
    }
    std::cout << graine.filename().string() << std::endl;
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(octets.data()), octets.size());
  }
  std::cout << graines.size() << " graines rejouées\n";
  return 0;
}
