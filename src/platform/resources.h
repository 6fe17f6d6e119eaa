// Resources built into the executable.
#pragma once

#include <cstddef>

namespace mf {

constexpr int kWindowIconResource = 1001;
extern const unsigned char kWindowIconPng[];
extern const std::size_t kWindowIconPngSize;

}  // namespace mf
