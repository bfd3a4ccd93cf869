// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCursor>

namespace oblitrix {

// The pointer of the controls that act when clicked: a pressing hand, hot spot at (8, 24).
QCursor CurseurPresser();

} // namespace oblitrix
