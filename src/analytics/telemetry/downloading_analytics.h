#pragma once

/// Reports the background download of bundles that follows a login: its size, its duration and its failures.
namespace DownloadingAnalytics {

/// Waits for the next download, in place of any that an earlier call is still waiting for or watching.
void Initialize();

} // namespace DownloadingAnalytics
