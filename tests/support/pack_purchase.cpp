/*
 * Drives a purchase through the test store's sheet as a player would, and then checks in with the
 * server as the same account. The sheet is built beforehand and passed in, so that its button can
 * be found once the popup is open.
 */
#include "support/pack_purchase.h"

#include "engine/base/exception.h"
#include "engine/base/format.h"
#include "store/purchases/account_store.h"
#include "support/content.h"
#include "support/engine_test.h"
#include "support/ui.h"
#include "ui/popups/system_popup.h"

namespace test {

Ref<SystemPopup> BuildPaymentSheet() {
    return BuildObject(R"({ template: "SystemPopup" })")->GetComponent<SystemPopup>();
}

void BuyInTheSheet(AccountStore& store, std::string_view itemID, const Ref<SystemPopup>& sheet, const Await& await,
                   float pause) {
    Ref<StoreItemData> item;
    // An unknown ID fails here by name, before any wait for a sheet.
    if (!store.TryGetStoreItem(itemID, item))
        throw engine::InvalidOperationException(Concat("The store sells no ", itemID));
    store.PurchaseItem(item, New<StorePurchaseContext>("kill test"), nullptr);
    await([] { return SystemPopup::IsMenuOpen(); });
    if (pause > 0) EngineTest::StepFor(pause);
    Tap(FindShown(sheet, "Accept"));
}

engine::Json LogInAsReported(BackendClient& inspector, const engine::Json& report) {
    inspector.UserID = report.At("id").AsString();
    inspector.Password = report.At("password").AsString();
    // Login reads the credentials set just above.
    return inspector.Login().At("payload").At("user");
}

} // namespace test
