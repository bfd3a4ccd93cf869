// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/ControleCellule.h"
#include "stock/StockTimbres.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a stock row may hold to be used: face values and a quantity within BornesTimbre, a
// label without control character. The stock file's reader, the window and the command line
// apply it; a row it refuses is shown as refused, counted nowhere, and written back as it was
// read.
namespace oblitrix {

// The longest cell the stock holds: a label ("250g prioritaire") or a number is far shorter.
inline constexpr std::size_t OctetsMaximumCelluleStock = 100;

// Why a cell of the stock is refused, as the file holds it ("0.53", "[20PF]") or as the grid
// does ("0,53"); none when it is accepted. A bracketed code stands only in the euro column.
RefusCellule RefusCelluleStock(int colonne, std::string_view texte);

struct RefusLigneStock
{
  int colonne = 0;
  std::string raison;
};

// The first refused cell of a row; none when the row may be used.
std::optional<RefusLigneStock> RefusDeLaLigne(const StockTimbres::Ligne& ligne);

// What a command says, after naming each refused row, before it stops without changing
// anything.
std::string MessageStockRefuse(const std::filesystem::path& chemin, std::size_t lignes);

// What the window says when it opens a stock with refused rows: each row's message, then how
// to mend them.
std::string MessageStockRefuseFenetre(const std::vector<std::string>& refus);

// The name of a stock column in messages: « € », « F », « Qtté », « Valeur permanente ».
std::string NomColonneStock(int colonne);

} // namespace oblitrix
