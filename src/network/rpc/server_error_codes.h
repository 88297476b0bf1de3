#pragma once

/// The server's error codes that the client treats in a way of their own.
namespace RPC::ServerErrorCodes {

inline constexpr int InvalidMessageNumber = 3;
/// The server's rules refuse what the message claims, so sending it again cannot help.
inline constexpr int NotAllowed = 5;
/// The account has changed on the server since this device last heard of it.
inline constexpr int AccountConflict = 100;

} // namespace RPC::ServerErrorCodes
