// SPDX-License-Identifier: GPL-3.0-or-later
// Forced into the fuzz targets by MSVC, which lacks the GCC/Clang built-in
// the targets stop on when a property fails.
#pragma once
#include <cstdlib>
#define __builtin_trap() std::abort()
