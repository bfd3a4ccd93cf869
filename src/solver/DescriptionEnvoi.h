// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stock/JournalStock.h"

namespace oblitrix {

class Affranchissement;

// The item the postage tab describes, as the journal records a decrement paying it.
EnvoiJournal DescriptionEnvoi(const Affranchissement& affranchissement);

} // namespace oblitrix
