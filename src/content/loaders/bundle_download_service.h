#pragma once

#include <string>
#include <vector>

#include "core/services/director.h"
#include "core/states/game_state.h"
#include "engine/base/delegate.h"
#include "engine/scene/routine.h"

class BundleDownloadDataHotfixPriority;

/// Loads the content bundles that a game state needs, and orders the downloads that follow a login.
class BundleDownloadService : public IDirector {
public:
    /// Ends when the state's bundles are loaded. They stay so until the managers are cleared.
    Routine LoadBundlesForState(GameState state);
    /// The same as a task of its own.
    void LoadBundlesForState(GameState state, const Delegate<void()>& onComplete);

    /// The prioritised bundles, then those of all states; each once, and after its dependencies.
    void GetSortedHotfixPriorityBundleNames(std::vector<std::string>& bundleNames) const;

    /// Negative when `x` comes first.
    static int CompareBundlesByPriority(const Ref<BundleDownloadDataHotfixPriority>& x,
                                        const Ref<BundleDownloadDataHotfixPriority>& y);

private:
    static void AddBundleAndDependencies(const std::string& bundle, std::vector<std::string>& bundleNames);
    static void Log(std::string_view message);
};
