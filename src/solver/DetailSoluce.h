#pragma once

#include <array>
#include <string>
#include <vector>

// The detail of the solution shown: one row per stamp kind to stick ("€", "F", "Qtté",
// "V.P."), under a heading row.
namespace oblitrix {

class DetailSoluce
{
public:
  static constexpr int NombreColonnes = 4;
  using Ligne = std::array<std::string, NombreColonnes>;

  // Back to the heading row alone.
  void viderAuxEntetes() { lignes_.clear(); }
  void ajouterLigne(Ligne ligne) { lignes_.push_back(std::move(ligne)); }

  // Rows of the grid, the heading row included.
  int nombreLignes() const { return static_cast<int>(lignes_.size()) + 1; }
  bool vide() const { return lignes_.empty(); }

  // Row 0 is the heading row; outside cells read as empty.
  const std::string& cellule(int ligne, int colonne) const;

private:
  std::vector<Ligne> lignes_;
};

} // namespace oblitrix
