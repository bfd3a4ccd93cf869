// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTest>
#include <functional>
#include <gtest/gtest.h>

// Waits for the event loop to make a condition true, then checks it with GoogleTest. Qt Test's
// QTRY_VERIFY and QTRY_COMPARE only `return` from the test body when they give up, which a
// GoogleTest case takes for a success: these fail the case instead.
namespace oblitrix::test {

inline constexpr int AttenteMaximale = 5000; // milliseconds

inline bool attendre(const std::function<bool()>& condition, int millisecondes = AttenteMaximale)
{
  return QTest::qWaitFor(condition, millisecondes);
}

} // namespace oblitrix::test

#define ATTENDRE_VRAI(condition)                                                                   \
  EXPECT_TRUE(::oblitrix::test::attendre([&] { return static_cast<bool>(condition); }))            \
      << "still false after waiting: " #condition

#define ATTENDRE_EGAL(obtenu, attendu)                                                             \
  do {                                                                                             \
    ::oblitrix::test::attendre([&] { return (obtenu) == (attendu); });                             \
    EXPECT_EQ(obtenu, attendu);                                                                    \
  } while (false)
