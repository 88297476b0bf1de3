/*
 * Gives the player two routes to customer support: the FAQ screen of the support SDK, and an
 * e-mail with the facts filled in. Both send the player ID, device model, OS version and build
 * number. The SDK route works only after Initialize has set Sdk, while the e-mail route needs no
 * SDK.
 */
#include "platform/device/customer_support.h"

#include "account/account_record.h"
#include "account/quor_account.h"
#include "app/config/build_settings.h"
#include "core/localization/loc_util.h"
#include "core/services/director_marks.h"
#include "data/values/global_tunables.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/device/phone_services.h"
#include "engine/device/url_opener.h"
#include "engine/reflect/register.h"
#include "engine/storage/settings.h"
#include "platform/device/device_util.h"

using engine::Json;

QUOR_REGISTER(CustomerSupportManager) {
    type.Mark(GameStateDirectorCreate(GameState::Login)).Mark(GameStateDirectorPersist(GameState::All));
}

namespace {

std::string PlayerID() {
    // Without an account director the ID comes from the account record, so both routes can still
    // name a player.
    const auto account = Director::Get<QuorAccount>();
    return account ? account->GenericUserData()->ID() : AccountRecordDirector::Record()->AccountID();
}

} // namespace

void CustomerSupportManager::LogError(std::string_view error) {
    engine::Log::Error(Concat("[CustomerSupportManager] ", error));
}

void CustomerSupportManager::Initialize() {
    // IsInitialized looks only at this reference, so it turns true here, before Install has run.
    Sdk = engine::SupportDesk::Current();
    Sdk->Install(engine::Settings::GetString("supportPlatformId", ""),
                 engine::Settings::GetString("supportDomain", ""));
}

void CustomerSupportManager::Login(std::string_view) const {
    // The user ID is not used. The player is identified by the metadata that ShowConvo sends.
    if (!IsInitialized()) LogError("Tried logging in before initialized");
}

bool CustomerSupportManager::ShowConvo() const {
    if (!IsInitialized()) {
        LogError(Format("Can't show convo. Sdk is null. Initialized: {0}", IsInitialized()));
        return false;
    }

    // Built anew on each call, so it names the player of that moment.
    const Json metadata = Json::Object({{"Player ID", PlayerID()},
                                        {"Device Model", DeviceUtil::GetDeviceModelID()},
                                        {"OS Version", DeviceUtil::GetSystemOS()},
                                        {"Game Version", BuildSettings::Instance()->BuildNumber()}});
    return Sdk->ShowFaqs(Json::Object({{"customMetadata", metadata}}));
}

bool EmailUtility::SendCustomerSupportEmail(std::string_view subjectLoc, std::string_view bodyLoc) {
    const std::string body = Concat("PlayerID: ", PlayerID(), "\nDevice Model: ", DeviceUtil::GetDeviceModelID(),
                                    "\nOS Version: ", DeviceUtil::GetSystemOS(),
                                    "\nGame Version: ", BuildSettings::Instance()->BuildNumber(), "\n \n",
                                    LocUtil::Localize(bodyLoc), "\n \n");
    // The body is escaped as a whole, which turns its line breaks into "%0A" and keeps them in the
    // URL.
    const std::string url =
        Concat("mailto:", GlobalTunableDB::SupportEmailAddress(),
               "?subject=", engine::EscapeUrl(LocUtil::Localize(subjectLoc)), "&body=", engine::EscapeUrl(body));
    engine::Log::Info("[EmailUtility] Attempting to send email; Opening url: " + url);
    return engine::OpenUrl(url);
}
