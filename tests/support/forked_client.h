#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <new>
#include <string>

#include "engine/base/json.h"
#include "engine/base/object.h"
#include "support/scripted_server.h"

class LocalBackend;

// Launches of a client as forked processes that a fault may really kill, for tests of what survives a kill.
namespace test {

/// Runs `play` in a child that dies with the test, logs to "log" in `folder` and starts its clock at `launchTime`, so
/// that each launch stamps its commands no later than the last one did, moved on by what `PassTime` moved it in the
/// launches before in that folder. The child exits with 0 when `play` returns,
/// and with 1 when it throws.
pid_t ForkClient(const std::filesystem::path& folder, std::chrono::system_clock::time_point launchTime,
                 const std::function<void()>& play);

/// Waits for the child's end, and gives its exit code or 128 and the signal that ended it. A child that stops itself
/// gets `onStop` and is then continued.
int AwaitClient(pid_t client, const std::function<void()>& onStop = {});

bool WasKilled(int status);

/// How one trial's launches follow each other.
struct Relaunching {
    int MaxLaunches = 4;
    /// Whether a launch that ended with this status is followed by another.
    std::function<bool(int)> Again = WasKilled;
    /// For a launch that stopped itself, before it goes on.
    std::function<void()> OnStop;
};

/// Forks launches of `play` in `folder`, one after another, while they end as `relaunching` says; gives the exit
/// status of the last one.
int LaunchUntilDone(const std::filesystem::path& folder, const std::function<void()>& play,
                    const Relaunching& relaunching = {});

/// Which of the steps one test plays, when the trials of a long sequence are split among several tests that can run
/// side by side: share `Index` of `Count` plays the steps `Index`, `Index + Count`, `Index + 2 * Count` and on.
struct StepShare {
    int Index = 0;
    int Count = 1;
};

/// Plays the trial with its fault at step 0, then at 1, 2 and on (or at the steps of `share`), until a trial ends
/// before its faulty step (`trial` gives false) or the test has failed; gives the step that stopped it.
int ForEveryStep(const std::function<bool(int step)>& trial, StepShare share = {});

/// The exit status and the log, for a test's message.
std::string Described(int status, const std::filesystem::path& folder);

void* MapSharedMemory(size_t size);
void UnmapSharedMemory(void* memory, size_t size);

/// Memory that a test shares with the launches it forks, holding one `T` at a time; each sees the others' writes.
template <class T>
class Shared {
public:
    Shared() = default;
    ~Shared() {
        Clear();
        UnmapSharedMemory(m_Memory, sizeof(T));
    }
    Shared(const Shared&) = delete;
    Shared& operator=(const Shared&) = delete;

    /// Replaces what it holds.
    template <class... Args>
    T& Make(Args&&... args) {
        Clear();
        m_Held = new (m_Memory) T{std::forward<Args>(args)...};
        return *m_Held;
    }

private:
    void Clear() {
        if (m_Held) m_Held->~T();
        m_Held = nullptr;
    }

    void* m_Memory = MapSharedMemory(sizeof(T));
    T* m_Held = nullptr;
};

/// Steps frames until the condition holds, and throws after two minutes of stepped time.
using Await = std::function<void(const std::function<bool()>&)>;

/// Moves the local backend's clock and this client's on by `by` at once, as if that time had passed on both: a wait for
/// a time of the server's calendar, such as an event's phase, ends at once and in step on both sides, however busy the
/// machine. The backend is the one whose settings were loaded last. The later launches in the folder keep the move.
void PassTime(std::chrono::seconds by);

/// The login state's phases that log in and set the account up, without the one that loads content.
void LogInAsTheLoginStateDoes(const Await& await);

/// One launch of a client in a forked process: its real login, account, transport and storage, behind a relay
/// through which a test may let a fault strike.
class ForkedLaunch : public virtual Object {
public:
    ForkedLaunch(std::filesystem::path folder, std::string backendUrl);

protected:
    /// Opens the profile in the folder, takes the endpoint, and logs in and sets the account up through the relay.
    void StartAndLogIn();
    /// Until the condition holds; throws when the client is stuck.
    virtual void Await(const std::function<bool()>& condition) const;
    /// `Await`, for helpers that take one.
    test::Await Awaiter() const {
        return [this](const std::function<bool()>& condition) { Await(condition); };
    }
    /// A request on its way to the backend; it is relayed as it is. Called on the relay's thread.
    virtual ScriptedServer::Reply Carry(const ScriptedServer::Request& request);
    /// Nothing queued or in flight.
    static bool IsSettled();
    /// The count of an item in the account's inventory as the device's store holds it. Asked as a save ends, it is
    /// what a relaunch would read: a claim routed in the middle of a save is stored only once this counts it.
    static int64_t StoredCount(const std::string& id);

    /// Writes "report.json": the account's credentials, and `fields`.
    void Report(engine::Json fields) const;

    const std::filesystem::path& Folder() const { return m_Folder; }
    const std::string& BackendUrl() const { return m_BackendUrl; }

private:
    std::filesystem::path m_Folder;
    std::string m_BackendUrl;
    ScriptedServer m_Relay;
};

/// What the launch last reported in `folder`.
engine::Json ReadReport(const std::filesystem::path& folder);

/// The items that the server holds for the account that the report names.
engine::Json ServerItems(const LocalBackend& backend, const engine::Json& report);

/// The count of an item in a record of items; 0 when it is not there.
int64_t CountIn(const engine::Json& items, const std::string& id);

} // namespace test
