#pragma once

namespace RPC {

enum class ErrorType { None = 0, Network = 1, Payload = 2, Client = 3, Server = 4, NoSession = 5 };

enum class ErrorSubType {
    None = 0,
    NoSession = 1,
    Network_LostConnection = 2,
    Network_Timeout = 3,
    Payload_Encryption = 4,
    Payload_Missing = 5,
    Payload_Deserialize = 6,
    /// The reply arrived, but a request could not read it or refused it.
    Client = 7,
    Server_Response = 8,
    Server_Crash = 9,
};

} // namespace RPC
