#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "engine/base/json.h"
#include "engine/base/object.h"
#include "support/account_test.h"
#include "support/forked_client.h"
#include "support/local_backend.h"
#include "support/tables.h"
#include "support/temp_folder.h"

namespace test {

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
