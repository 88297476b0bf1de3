#pragma once

#include <string>
#include <string_view>

namespace RPC {

/// Sets the game clock from a reply's "date" header, so that it never runs ahead of the server's: it is put back by
/// the device's lead, and by a second at least. An unreadable header changes nothing.
void UpdateServerTime(std::string_view dateHeader, double roundTripMS);

/// How the server's, the game's and the device's clocks compare, for development logs.
std::string DescribeClocks(std::string_view dateHeader);

} // namespace RPC
