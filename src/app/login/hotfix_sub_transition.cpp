/*
 * Clears the menus and tables, makes new bundle managers and fills everything again from them. The
 * order in `OnLoad` matters: server calls end before the teardown, the managers must be ready
 * before anything is loaded, and the purchases need the product table. The texts start loading
 * before the tables and are collected after them, so the two loads can overlap. Missing texts are
 * tolerated, whereas missing tables end the routine with an exception.
 */
#include "app/login/hotfix_sub_transition.h"

#include "analytics/telemetry/bootstrap_analytics.h"
#include "analytics/telemetry/downloading_analytics.h"
#include "app/config/endpoint_manager.h"
#include "app/login/data_variant_director.h"
#include "app/startup/game_paths.h"
#include "content/bundles/abm.h"
#include "content/bundles/abms.h"
#include "content/bundles/content_abm.h"
#include "content/bundles/data_abm.h"
#include "content/bundles/loaded_asset_bundle.h"
#include "content/loaders/bundle_download_service.h"
#include "core/localization/loc_util.h"
#include "core/logging/debug_util.h"
#include "core/pools/collection_pool.h"
#include "data/tables/db_base.h"
#include "data/tables/db_master.h"
#include "data/values/global_tunables.h"
#include "engine/base/strings.h"
#include "engine/text/language_source.h"
#include "fx/quality/quality_manager.h"
#include "network/online_rpc_queue.h"
#include "network/rpc/service.h"
#include "platform/notifications/quor_notification_scheduler.h"
#include "platform/purchases/iap_purchase_manager.h"
#include "store/tables/iap_product_data.h"
#include "tutorial/canvas/tutorial_canvas_manager.h"
#include "ui/menus/menu_manager.h"
#include "ui/menus/register_canvases.h"

namespace {

// A service or queue that does not exist counts as idle, so the wait cannot hang on it.
bool AreServerCallsPending() {
    const Ref<RPC::Service> service = RPC::Service::Instance();
    const auto queue = Director::Get<OnlineRPCQueue>();
    return (service && service->ProcessingRequests()) || (queue && queue->ProcessingRequests());
}

void TearDown() {
    if (MenuManager::Exists()) Destroy(MenuManager::Instance()->GetSceneObject());
    if (Tutorial::TutorialCanvasManager::Exists())
        Destroy(Tutorial::TutorialCanvasManager::Instance()->GetSceneObject());
    // With the loaded batches forgotten, the check at the end of `OnLoad` finds the shared menus
    // missing and loads their scene again.
    RegisterCanvases::ClearLoadedBatchTypes();
    DBManager::Clear();
}

} // namespace

Routine HotfixSubTransition::OnLoad(Ref<SuperLoginStateTransition::Context>) {
    Log("Must wait for server calls to complete");
    // A call still open during the teardown could get its reply while there are no tables.
    co_await WaitWhile(AreServerCallsPending);
    Log("Done waiting for all server calls to complete");
    BootstrapAnalytics::EndStep(BootstrapAnalytics::STEP_INIT_AB_TESTING);

    TearDown();
    co_await RestartBundleManagers();

    Log("Start loading localization");
    // This only starts the load; it is awaited further down, once the tables are in.
    const auto texts =
        DataABM::Instance()->LoadAssetAsyncFromCatalog<engine::LanguageSource>(std::string(LocUtil::ASSET_NAME));
    co_await LoadTables();
    // The products are read from a table, so this cannot come before `LoadTables`.
    InitializePurchases();
    QueueDownloads();
    QualityManager::UpdateQualitySettingsData();
    QuorNotificationScheduler::Install();
    RPC::Service::Instance()->SetVersion(GlobalTunableDB::ClientVersionValidation());

    // An empty handle leaves the current texts in use. Otherwise the sources are updated before
    // the unload, while the asset is still held.
    if (texts) {
        co_await texts;
        LocUtil::UpdateSources(texts->GetAsset());
        texts->Unload();
    }
    Log("Finished loading localization");
    BootstrapAnalytics::EndStep(BootstrapAnalytics::STEP_LOAD_LOCS);

    if (!RegisterCanvases::IsBatchTypeLoaded(RegisterCanvases::BatchType::Shared))
        co_await m_StateTransition->AwaitAsyncSceneLoad(GamePaths::Menus::SceneName_Shared, true, false, true);
}

Routine HotfixSubTransition::RestartBundleManagers() {
    Log("Start initializing ABMs");
    const Ref<ABM> data = DataABM::Create();
    const Ref<ABM> content = ContentABM::Create();
    ABMs::Reset();

    const Ref<EndpointManager> endpoints = EndpointManager::Instance();
    // The endpoints are told first, so that if this changes the current one, both managers below
    // read their locations from the new one.
    endpoints->OnHotfixStarted();
    data->Initialize(DataABM::ABM_NAME, endpoints->CurrentEndpoint()->DataBundleLocation(), true);
    content->Initialize(ContentABM::ABM_NAME, endpoints->CurrentEndpoint()->ContentBundleLocation(), true);
    // `Initialize` only begins the work, and nothing may be loaded through the managers before it
    // is done.
    co_await WaitUntil(ABMs::Initialized);

    // Both managers stay restricted from here on, except that `LoadTables` lifts this for the data
    // manager during its own wait.
    ABMs::SetDownloadingMode(ABMBase::DownloadMode::Restricted);
    Log("Done initializing ABMs");
    BootstrapAnalytics::EndStep(BootstrapAnalytics::STEP_INIT_ABMS);
    DownloadingAnalytics::Initialize();
}

Routine HotfixSubTransition::LoadTables() {
    Log("Start loading data assets");
    // The bundle with the tables may not be on the device yet, so downloads are allowed until the
    // wait is over.
    DataABM::Instance()->SetDownloadMode(ABMBase::DownloadMode::Allowed);
    std::string variant;
    Ref<BundleAssetHandle<DBMasterSO>> handle;
    DataVariantDirector::Instance()->StartLoadingDataBundle(variant, handle);
    co_await handle;
    // This precedes the check for a result, so that a failed load does not leave downloads
    // allowed.
    DataABM::Instance()->SetDownloadMode(ABMBase::DownloadMode::Restricted);

    // No handle and a handle without an asset come to the same: `master` is null and the login
    // cannot go on.
    const Ref<DBMasterSO> master = handle ? handle->GetAsset() : nullptr;
    if (!master)
        throw engine::InvalidOperationException("Cannot log in: there are no tables for the data variant " + variant);
    Log("Finished loading data assets");
    // `variant` names the tables that really arrived, which after a fallback differ from the
    // assignment.
    DBManager::Initialize(variant, master->DataSOs());
    // This must follow `Initialize`, which makes the copies that replace these assets.
    ForgetTableAssets(handle->GetBundleName(), master);
    Log("Finished initializing data");
    BootstrapAnalytics::EndStep(BootstrapAnalytics::STEP_INIT_DATA_ASSETS);
}

void HotfixSubTransition::ForgetTableAssets(const std::string& bundleName, const Ref<DBMasterSO>& master) {
    // The registry made its own copies of the tables, so the bundle need not keep the master asset and the tables
    // that it lists: a later login builds them anew from the bundle. The data sources stay, as the copies share their
    // rows.
    const Ref<LoadedAssetBundle> bundle = DataABM::Instance()->GetLoadedAssetBundle(bundleName);
    if (!bundle) return;
    for (const Ref<DBSO>& asset : master->DataSOs()) {
        if (Is<DBBase>(asset)) bundle->Forget(asset);
    }
    bundle->Forget(master);
}

void HotfixSubTransition::InitializePurchases() {
    Log("PurchaseManager Start");
    std::vector<Harnvik::IAPProduct> products;
    // The whole product table is collected first, as `Init` takes the list in one call.
    for (const Ref<IAPProductData>& row : IAPProductDB::GetValues()) {
        Core::DebugUtil::Log(Concat("[IAPPurchaseManager] registering product ", row->IAPID(), " with ShopService"));
        products.push_back({.m_Id = row->IAPID(), .m_Type = row->ProductType()});
    }
    Director::GetOrCreate<Harnvik::IAPPurchaseManager>()->Init(products, nullptr);
    BootstrapAnalytics::EndStep(BootstrapAnalytics::STEP_INIT_IAPS);
    Log("PurchaseManager Finished");
}

void HotfixSubTransition::QueueDownloads() {
    // The list is borrowed from a pool for the length of this method.
    ListPool<std::string>::Lease names;
    Director::GetOrCreate<BundleDownloadService>()->GetSortedHotfixPriorityBundleNames(*names);
    Log("Queueing bundle downloads",
        Format("Adding {0} bundles to download queue:\n{1}", names->size(), engine::Join("\n", *names)));
    // The bundles are only queued, and the login does not wait for them to arrive.
    ContentABM::Instance()->AddBundlesToDownloadQueue(*names);
}
