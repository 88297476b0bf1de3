#pragma once

#include "content/download/asset_bundle_download.h"
#include "core/messaging/messaging.h"

/// Downloads from the network route themselves, as an `AssetBundleDownload`, under each kind.
struct ABMMessage : Messaging<ABMMessage> {
    enum class Type { DownloadStart = 0, DownloadFail = 1, DownloadComplete = 2 };
};
