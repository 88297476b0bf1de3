/*
 * Builds the requests that log in to an existing account or make a new one. Each constructor fills
 * its payload at once, so the account record, the endpoint and the data variants must be ready
 * before the command is created.
 */
#include "account/server/login_commands.h"

#include "account/account_record.h"
#include "analytics/model/analytics_util.h"
#include "app/config/endpoint_manager.h"
#include "app/login/data_variant_director.h"
#include "core/game_util.h"
#include "core/logging/debug_util.h"
#include "data/variants/data_debug_options.h"

namespace QuorRPC::Command {
namespace {

std::string_view OrUnknown(std::string_view location) {
    return location.empty() ? "na" : location;
}

// The current endpoint is used without a check, so one must be selected before either command is
// built.
int32_t AssetVersion() {
    return EndpointManager::Instance()->CurrentEndpoint()->GetDataBundleVersion();
}

} // namespace

Login::Login(std::string_view location, int32_t initInvNum) : RPC::Command("user.login", Flags{}) {
    const Ref<IReadonlyQuorAccountRecord> record = AccountRecordDirector::Record();
    if (!record->HasLocal())
        throw engine::InvalidOperationException("QuorRPC.Command.Login() No account was found to log in to");
    const Ref<DataVariantDirector> variants = DataVariantDirector::Instance();
    // The variant put into the payload below comes from this director, so it has to know its
    // assignment before login.
    if (!variants->Initialized()) {
        Core::DebugUtil::DevException(
            "DataVariantDirector is not initalized before creating login request, ensure we call user.get_abtest "
            "before logining. Otherwise we maybe logging in with the wrong version.");
    }
    AddToPayload("user_id", record->AccountID());
    AddToPayload("password", record->Password());
    AddToPayload("location", OrUnknown(location));
    AddToPayload("version_num", initInvNum);
    AddToPayload("data_variant", variants->LoginWithVariant());
    AddToPayload("asset_version", AssetVersion());
    AddToPayload("build_version", AnalyticsUtil::GetBuildVersion());
    AddToPayload("is_tavorin", GameUtil::IsTavorinBuild());
}

// There is no account yet, so no ID or password is sent. The data variant comes from a debug
// option instead of the director, and the client properties are added.
Create::Create(std::string_view location, int32_t initInvNum) : RPC::Command("user.create2", Flags{}) {
    AddToPayload("location", OrUnknown(location));
    AddToPayload("version_num", initInvNum);
    AddToPayload("asset_version", AssetVersion());
    AddToPayload("build_version", AnalyticsUtil::GetBuildVersion());
    AddToPayload("data_variant", DebugOption::GetArg(Data::DebugOptions::IncludeVariants));
    AddToPayload("is_tavorin", GameUtil::IsTavorinBuild());
    AddToPayload("client_properties", ClientProperties());
}

} // namespace QuorRPC::Command
