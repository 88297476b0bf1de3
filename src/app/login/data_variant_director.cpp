/*
 * Holds one record of variant, test, audience and group, filled from the player prefs in
 * `OnCreate` and changed through `SetVariant`, which saves it and tells the listeners. New values
 * come with the login message, from the request of `StartUpdatingVariant`, or from debug options,
 * which are asked first and can overrule the server. After `StartUpdatingVariant` a caller polls
 * `IsVariantUpdateComplete` and then reads the record. `StartLoadingDataBundle` turns the recorded
 * variant into the load of a table asset.
 */
#include "app/login/data_variant_director.h"

#include "account/account_message.h"
#include "account/account_record.h"
#include "account/server/login_response.h"
#include "content/bundles/abm.h"
#include "content/bundles/data_abm.h"
#include "core/build_config.h"
#include "core/game_util.h"
#include "core/localization/loc_util.h"
#include "core/player_prefs.h"
#include "data/tables/db_master.h"
#include "data/variants/data_debug_options.h"
#include "data/variants/personal_variant_debug_options.h"
#include "data/variants/quor_data_variants.h"
#include "data/variants/static_data_config.h"
#include "engine/base/log.h"
#include "engine/reflect/register.h"
#include "ui/menus/menu_manager.h"
#include "ui/popups/generic_confirm_menu.h"

QUOR_REGISTER(DataVariantDirector) {
    type.Mark(PersistentDirector{});
}

QUOR_ENUM(DataVariantMessage::Type, Changed, Changing);

namespace {

template <class... Args>
void Log(std::string_view format, const Args&... args) {
    engine::Log::Info("[DataVariantDirector] " + Format(format, args...));
}

} // namespace

// Groups count from 1, so group 3 gives 'A' + 2, which is 'C'. Zero, as in a record without a
// test, and negative numbers give `NA_CHAR`.
char16_t DataVariantDirector::ConvertTestGroup(int32_t group) {
    return group < 1 ? NA_CHAR : static_cast<char16_t>(u'A' + static_cast<uint32_t>(group - 1));
}

bool DataVariantDirector::ShouldTryUpdatingVariant(GameState previous, GameState next) {
    return HasFlag(GameState::InGame, previous) && next == GameState::MainMenu;
}

void DataVariantDirector::OnCreate() {
    m_Record.Variant = PlayerPrefs::GetString(PREFS_KEY_VARIANT);
    // An empty variant means that no record was saved. The other three keys are read only when
    // there is one, as `SetVariant` writes all four together.
    if (m_Record.Variant.empty()) {
        m_Record = {.Name = NA, .Audience = NA, .Variant = DataVariant::Base().Name()};
        Log("Initialize with {0} None found on disk", Variant());
    } else {
        m_Record.Name = PlayerPrefs::GetString(PREFS_KEY_CONFIG);
        m_Record.Audience = PlayerPrefs::GetString(PREFS_KEY_AUDIENCE);
        m_Record.TestGroup = PlayerPrefs::GetInt(PREFS_KEY_TEST_GROUP);
        Log("Initialize with {0}({0}) from disk\nName: '{1}' Audience: '{2}'", Variant(), TestName(), AudienceName());
    }
    AccountMessage::RegisterAction(AccountMessage::Type::Login, Bind(this, &DataVariantDirector::OnLogin));
    GameStateMessage::RegisterAction(GameStateMessage::Type::OnStateChangeFinish,
                                     Bind(this, &DataVariantDirector::OnStateChangeFinish));
}

void DataVariantDirector::OnDestroy() {
    // These mirror the registrations in `OnCreate`; one added there needs its counterpart here, or
    // messages would still be addressed to this director.
    AccountMessage::DeregisterAction(AccountMessage::Type::Login, Bind(this, &DataVariantDirector::OnLogin));
    GameStateMessage::DeregisterAction(GameStateMessage::Type::OnStateChangeFinish,
                                       Bind(this, &DataVariantDirector::OnStateChangeFinish));
}

// A personal variant replaces the recorded one only in the editor and only in this result. The
// record, and with it the choice of client tables, stays as it is.
std::string DataVariantDirector::LoginWithVariant() const {
    std::string personal;
    if (Core::BuildConfig::Current().IsEditor && PersonalVariantDebugOptions::IsPersonalVariantSetWithPrefix(personal))
        return personal;
    return Variant();
}

bool DataVariantDirector::IsHotfixRequired(const std::string& variant) const {
    const auto& baseVariants = QuorDataVariants::BaseVariants();
    // Equal names need no change, and neither do two different base variants. A base variant
    // against one outside that set does, in either direction.
    return Variant() != variant && !(baseVariants.contains(Variant()) && baseVariants.contains(variant));
}

void DataVariantDirector::StartUpdatingVariant() {
    Log("Updating variant");
    // A debug choice returns before the flag is lowered, so unless an earlier request is still
    // open, a caller that waits for completion goes on at once.
    if (TryUseCheatVariant()) return;

    m_IsVariantUpdateComplete = false;
    const auto command = New<QuorRPC::Command::GetABTest>(AccountRecordDirector::Record()->AccountID());
    const auto request = command->RequestResponse<ABTestResponse>(Bind(this, &DataVariantDirector::OnABTest),
                                                                  Bind(this, &DataVariantDirector::OnABTestFailed));
    // Without a request there is no reply to wait for, so the update is completed here; otherwise
    // the login would wait on the flag for ever.
    if (!request) return CompleteVariantUpdate();
    Log("Try get AB test\n{0}", request->RequestJson());
}

void DataVariantDirector::KeepStoredVariant() {
    if (!TryUseCheatVariant()) m_Initialized = true;
}

bool DataVariantDirector::OnABTest(const Ref<ABTestResponse>& response) {
    // The record is changed before completion is signalled, so that a waiting login reads the new
    // variant. A reply without an assignment leaves the record alone.
    if (response->abtest) SetServerResponse(*response->abtest);
    CompleteVariantUpdate();
    return true;
}

void DataVariantDirector::OnABTestFailed(RPC::ErrorType error, int serverErrorCode) {
    Log("Failed to get AB test error: {0}, {1}", error, serverErrorCode);
    CompleteVariantUpdate();
}

void DataVariantDirector::CompleteVariantUpdate() {
    m_Initialized = true;
    m_IsVariantUpdateComplete = true;
}

// Returns true when the debug options have settled the variant, and false when the server's or the
// stored one should stand. `IncludeVariants` set with a text forces that variant; set without a
// text, it gives false; not set, it leads to Base and true.
bool DataVariantDirector::TryUseCheatVariant() {
    std::string personal;
    // A non-empty text counts as a chosen personal variant below, so nothing may be left in it
    // when the option has none.
    if (!PersonalVariantDebugOptions::UsePersonalVariant.IsStringSet(personal)) personal.clear();

    if (Data::DebugOptions::IncludeVariants.IsSet()) {
        std::string forced;
        if (!Data::DebugOptions::IncludeVariants.IsStringSet(forced)) return false;
        Log("Use debug variant '{0}'", forced);
        SetVariant(forced, "DebugOption", "DebugOption", 0);
        // `SetVariant` returns early when the record already matches, before it raises this flag,
        // so it is raised here as well.
        m_Initialized = true;
        m_ActivePersonalVariant = personal;
        return true;
    }

    Log("Set to ignore variants, use Base");
    ClearVariant();
    m_Initialized = true;
    // A personal variant has no client tables of its own, so without a forced variant beside it,
    // it is reported and not made active.
    if (!personal.empty()) {
        Core::DebugUtil::DevException(
            "We are set to use the personal variant '{0}' however personal variants do not have client data, please "
            "enusre the debugOption 'Include Variants' to which client data we should be using with the personal "
            "variant.",
            personal);
    }
    return true;
}

void DataVariantDirector::OnLogin(LoginResponse& response) {
    // The debug options are consulted only if the response carries an assignment, and they win
    // over it. Without one, the record and the options are both left alone.
    if (response.abtest && !TryUseCheatVariant()) SetServerResponse(*response.abtest);
}

void DataVariantDirector::SetServerResponse(ABTestAssignment& assignment) {
    Log("Response from server json:\n  TestName: {0}\n  Variant: {1}\n  RequiredID: {2}", assignment.test_name,
        assignment.variant, assignment.requirement_id);
    // `IsParticipating` compares with `NA`, so an empty test name has to become that, or a player
    // in no test would count as taking part. The assignment is changed in place, inside the
    // caller's response.
    if (assignment.test_name.empty()) assignment.test_name = NA;
    if (assignment.requirement_id.empty()) assignment.requirement_id = NA;
    const std::string& variant = assignment.variant.empty() ? DataVariant::Base().Name() : assignment.variant;
    Log("Found variant {0} in test '{1}' for audience '{2}'", variant, assignment.test_name, assignment.requirement_id);
    SetVariant(variant, assignment.test_name, assignment.requirement_id, assignment.test_group);
}

void DataVariantDirector::SetVariant(std::string variant, std::string testName, std::string audienceName,
                                     int32_t testGroup) {
    // A reply that repeats the assignment causes no messages and no write to disk.
    if (variant == Variant() && testName == TestName() && audienceName == AudienceName()) return;
    Log("Record changed:\nVariant: {0} -> {1}\nName: '{2}' -> '{3}'\nAudience: '{4}' -> '{5}'", Variant(), variant,
        TestName(), testName, AudienceName(), audienceName);
    m_Initialized = true;
    // The record is still the old one here, so a listener that asks the director gets the same
    // values as in the message.
    DataVariantMessage::Route(DataVariantMessage::Type::Changing, m_Record);

    m_Record = {.Name = std::move(testName),
                .Audience = std::move(audienceName),
                .Variant = std::move(variant),
                .TestGroup = testGroup};
    // All four values are saved before `Changed` goes out, so its listeners find the record and
    // the prefs in agreement.
    PlayerPrefs::SetString(PREFS_KEY_VARIANT, m_Record.Variant);
    PlayerPrefs::SetString(PREFS_KEY_CONFIG, m_Record.Name);
    PlayerPrefs::SetString(PREFS_KEY_AUDIENCE, m_Record.Audience);
    PlayerPrefs::SetInt(PREFS_KEY_TEST_GROUP, m_Record.TestGroup);
    PlayerPrefs::Save();
    DataVariantMessage::Route(DataVariantMessage::Type::Changed, m_Record);
}

void DataVariantDirector::ClearVariant() {
    SetVariant(DataVariant::Base().Name(), NA, NA, 0);
}

// `variant` is purely an output: what the caller had in it is overwritten. When the fallback is
// taken, only this output changes, while the record keeps the assigned variant.
void DataVariantDirector::StartLoadingDataBundle(std::string& variant, Ref<BundleAssetHandle<DBMasterSO>>& handle) {
    variant = Variant();
    Log("Try to load {0}", variant);
    std::string asset = StaticDataConfig::GetVariantDBMasterName(variant);
    if (!DataABM::Instance()->CatalogHasAsset(asset)) {
        Core::DebugUtil::DevException(
            "Data asset {0} doesn't exist for Data Variant {1}. Did the server give us the "
            "wrong Variant? If not the data for this Variant wasn't built properly.",
            asset, variant);
        variant = (GameUtil::IsTavorinBuild() ? QuorDataVariants::Tavorin() : QuorDataVariants::Base()).Name();
        // The asset name derives from the variant, so it must be worked out again after the
        // switch. This second name is not checked against the catalog.
        asset = StaticDataConfig::GetVariantDBMasterName(variant);
    }
    handle = DataABM::Instance()->LoadAssetAsyncFromCatalog<DBMasterSO>(asset, {}, true);
}

void DataVariantDirector::OnStateChangeFinish(const GameStateMessage::StateChange& change) {
    // The notice waits for the state change out of `Login` to finish, and appears only if
    // `TryUseCheatVariant` stored a personal variant together with a forced one.
    if (change.PreviousState != GameState::Login || m_ActivePersonalVariant.empty()) return;
    const auto notice = New<ConfirmationData>();
    notice->LocalizedTitle = "Personal Variant";
    notice->LocalizedMessage = Format(
        "Please note personal data variant is set to '{0}'.\n\nClient data will be using the variant '{1}'.\n\n"
        "To change this go to 'Harnvik/Personal Data Variant'.",
        m_ActivePersonalVariant, Variant());
    notice->ShowAcceptButton = true;
    notice->LocalizedAcceptText = LocUtil::Localize("Menu_Okay");
    MenuManager::Instance()->OpenMenu<GenericConfirmMenu>(notice);
}
