#include "engine/device/phone_services.h"

#include "engine/base/log.h"

namespace engine {

namespace {

class UnavailableGameServices final : public GameServices {
public:
    void Activate(const Configuration&) override {}
    void Authenticate(Completion onComplete) override { onComplete(false, "Unavailable"); }
    bool IsAuthenticated() const override { return false; }
    std::string UserId() const override { return {}; }
    std::string UserName() const override { return {}; }
    std::string IdToken() const override { return {}; }
};

class UnavailableStoreReview final : public StoreReview {
public:
    Ref<Operation> RequestReviewFlow() override { return Refuse(); }
    Ref<Operation> LaunchReviewFlow(const Operation&) override { return Refuse(); }

private:
    static Ref<Operation> Refuse() {
        const auto operation = New<Operation>();
        operation->Done = true;
        operation->Error = "Unavailable";
        return operation;
    }
};

class UnavailableSupportDesk final : public SupportDesk {
public:
    void Install(std::string_view, std::string_view) override {}
    bool ShowFaqs(const Json&) override {
        Log::Warning("Customer support is unavailable on this device");
        return false;
    }
};

} // namespace

Ref<GameServices>& GameServices::Current() {
    static Ref<GameServices> current = New<UnavailableGameServices>();
    return current;
}

Ref<StoreReview>& StoreReview::Current() {
    static Ref<StoreReview> current = New<UnavailableStoreReview>();
    return current;
}

Ref<SupportDesk>& SupportDesk::Current() {
    static Ref<SupportDesk> current = New<UnavailableSupportDesk>();
    return current;
}

} // namespace engine
