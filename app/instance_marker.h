// The value in the main window's user data by which a second start finds a
// running copy.
#pragma once

#include <cstdint>

inline constexpr std::uint32_t INSTANCE_MARKER = 0x43594452;  // "CYDR"
