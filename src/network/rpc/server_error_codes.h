#pragma once

/// The server's error codes that the client treats in a way of their own.
namespace RPC::ServerErrorCodes {

inline constexpr int InvalidMessageNumber = 3;
/// The account has changed on the server since this device last heard of it.
inline constexpr int AccountConflict = 100;

} // namespace RPC::ServerErrorCodes
