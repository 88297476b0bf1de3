#pragma once

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "engine/base/delegate.h"
#include "engine/base/json.h"
#include "engine/base/object.h"
#include "engine/storage/preferences.h"
#include "support/account_test.h"
#include "support/forked_client.h"
#include "support/local_backend.h"
#include "support/tables.h"
#include "support/temp_folder.h"

namespace test {

/// Where a trial kills the client: before or after a write of the store, as a request is about to leave, or as a reply
/// of the server is on its way.
enum class KillPoint { KilledBeforeFlush, KilledAfterFlush, KilledBeforeReply, KilledBeforeRequest };

/// A launch that kills its client at its trial's point, at the step that the trial chooses. `TTrial` has `Kind`, a
/// `KillPoint`, and `Strikes()`, true at the step to kill; `TBase` is a `ForkedLaunch`. The launch's `Play` calls
/// `KillAtWrites` before the client starts.
template <class TTrial, class TBase = ForkedLaunch>
class KillingLaunch : public TBase {
public:
    KillingLaunch(TTrial& trial, std::filesystem::path folder, std::string backendUrl)
        : TBase(std::move(folder), std::move(backendUrl)), m_Trial(trial) {}

protected:
    void KillAtWrites() { engine::Preferences::Flushing() += Bind(this, &KillingLaunch::OnFlush); }

    ScriptedServer::Reply Carry(const ScriptedServer::Request& request) override {
        if (m_Trial.Kind == KillPoint::KilledBeforeRequest && m_Trial.Strikes()) raise(SIGKILL);
        const ScriptedServer::Reply reply = TBase::Carry(request);
        if (m_Trial.Kind == KillPoint::KilledBeforeReply && m_Trial.Strikes()) raise(SIGKILL);
        return reply;
    }

    TTrial& m_Trial;

private:
    void OnFlush(engine::Preferences::FlushStage stage) {
        const bool isAfter = stage == engine::Preferences::FlushStage::After;
        const KillPoint here = isAfter ? KillPoint::KilledAfterFlush : KillPoint::KilledBeforeFlush;
        if (m_Trial.Kind == here && m_Trial.Strikes()) raise(SIGKILL);
    }
};

/// A test of what survives a kill of the client: the account's tables, a local backend, and trials that are each
/// played in a fresh profile by launches of `TLaunch` (made from the trial, the profile's folder and the backend's
/// address), one after another, until a launch is not killed.
template <class TTrial, class TLaunch, class TBase = testing::Test>
class KillTrialTest : public TBase {
protected:
    explicit KillTrialTest(SheetTexts sheets) {
        LoadAccountTables(std::move(sheets));
        m_Backend.emplace();
    }

    /// Replaces the trial that the launches share.
    template <class... Args>
    TTrial& MakeTrial(Args&&... args) {
        return m_Trial.Make(std::forward<Args>(args)...);
    }

    /// Plays the trial last made. False, with a failure that shows the last launch's log, when that launch did not
    /// end well; otherwise `report` is what it reported.
    bool PlayTrial(TTrial& trial, engine::Json& report) {
        const TempFolder folder;
        const std::string url = m_Backend->Url();
        const int status = LaunchUntilDone(
            folder.Path(), [&trial, &folder, &url] { New<TLaunch>(trial, folder.Path(), url)->Play(); });
        if (status != 0) {
            ADD_FAILURE() << Described(status, folder.Path());
            return false;
        }
        report = ReadReport(folder.Path());
        return true;
    }

    LocalBackend& Backend() { return *m_Backend; }

private:
    Shared<TTrial> m_Trial;
    std::optional<LocalBackend> m_Backend;
};

} // namespace test
