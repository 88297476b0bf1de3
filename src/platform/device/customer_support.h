#pragma once

#include "core/services/director.h"

namespace engine {
class SupportDesk;
}

/// Opens the screen of the customer-support service.
class CustomerSupportManager : public IDirector {
public:
    static Ref<CustomerSupportManager> Instance() { return Director::GetOrCreate<CustomerSupportManager>(); }
    static void LogError(std::string_view error);

    bool IsInitialized() const { return !Sdk.IsEmpty(); }
    /// Installs the SDK with the settings "supportPlatformId" and "supportDomain".
    void Initialize();
    void Login(std::string_view userID) const;
    /// False when nothing could be shown.
    bool ShowConvo() const;

    Ref<engine::SupportDesk> Sdk;
};

namespace EmailUtility {

/// Opens the mail composer on a message to customer support. Both arguments are localisation keys.
bool SendCustomerSupportEmail(std::string_view subjectLoc, std::string_view bodyLoc);

} // namespace EmailUtility
