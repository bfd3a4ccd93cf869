// SPDX-License-Identifier: GPL-3.0-or-later
// A run-time module for the loader's tests: its factory gives a known number.
extern "C" __attribute__((visibility("default"))) int oblitrix_essai_fabrique()
{
  return 42;
}
