#pragma once

#include <string>

#include "network/rpc/command.h"

namespace QuorRPC {

/// Kept on an online command, and never sent.
enum class CommandType { Read = 0, Write = 1, Dev = 2 };

namespace Command {

/// The base of the two forms that the game's commands take.
class Session : public RPC::Command {
public:
    using RPC::Command::Command;
};

/// A call that the player waits for. It goes out alone, after every offline command made before it.
class Online : public Session {
public:
    Online(std::string name, CommandType type);

    CommandType GetCommandType() const { return m_Type; }

    /// These cover the screen until the request ends, and tell the player if it failed.
    Ref<RPC::RequestBase> RequestWithOverlay(RPC::ErrorCallback onError = nullptr);
    template <class... T>
    Ref<RPC::RequestResponse<T...>> RequestResponseWithOverlay(
        typename RPC::RequestResponse<T...>::Callback onComplete = nullptr, RPC::ErrorCallback onError = nullptr) {
        auto request = RequestResponse<T...>(std::move(onComplete), std::move(onError));
        ShowOverlay(request);
        return request;
    }

protected:
    void RequestInternal(const Ref<RPC::RequestBase>& request) override;

private:
    static void ShowOverlay(const Ref<RPC::RequestBase>& request);

    CommandType m_Type;
};

/// A result that the device has applied already. It waits on disk, and only the offline queue sends it.
/// Store it without type names: whatever subclass made it, it is read back as this class.
class Offline : public Session {
public:
    Offline() = default;
    explicit Offline(std::string name);
    Offline(std::string name, const engine::Value& payload);

    /// The offline queue refuses a command that is not enabled.
    virtual bool IsEnabled() const { return true; }
    /// Only for a command that the server has not applied.
    void Restamp(int64_t timestamp);

    /// When it was made, on the game clock; the payload's "payload_ts".
    int64_t Timestamp = 0;
    std::string GUID;

protected:
    void RequestInternal(const Ref<RPC::RequestBase>& request) override;

private:
    void Stamp();
};

} // namespace Command
} // namespace QuorRPC
