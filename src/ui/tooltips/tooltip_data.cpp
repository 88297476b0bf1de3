/*
 * Supplies the text and images of tooltips, both table rows and ones built in code. Keys are
 * resolved at each call, and the caller's arguments go into the description. An image is kept as a
 * name and looked up in the atlases on request. Named accessors fetch particular rows by ID, and
 * the table's validation checks that those rows exist.
 */
#include "ui/tooltips/tooltip_data.h"

#include "core/localization/loc_util.h"
#include "engine/reflect/register.h"
#include "ui/tooltips/tooltip_overlay_menu.h"
#include "ui/widgets/sprite_loader.h"

QUOR_REGISTER(TooltipData) {
    QUOR_FIELD(m_TitleLocKey).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELDS(m_SubtitleLocKey);
    QUOR_FIELD(m_DescLocKey).Mark(LocUtil::LocKeyAttribute{});
    QUOR_FIELDS(m_PrimaryImage);
}

QUOR_REGISTER(TooltipDB) {}

Ref<engine::Sprite> ITooltipData::PrimaryImage() const {
    return FindAtlasSprite(PrimaryImageRaw());
}

std::string Tooltip::LocalizedTitle() const {
    // The title uses its own optional arguments; those passed for the description never reach it.
    return TitleArgs ? LocalizeWith(TitleLocKey, *TitleArgs) : LocUtil::Localize(TitleLocKey);
}

std::string Tooltip::LocalizedDescription(const TextArguments& arguments) const {
    return LocalizeWith(DescLocKey, arguments);
}

Ref<SimpleTooltip> SimpleTooltip::CreateSimple(std::string titleKey, std::string descriptionKey) {
    auto tooltip = New<SimpleTooltip>();
    tooltip->TitleLocKey = std::move(titleKey);
    tooltip->DescLocKey = std::move(descriptionKey);
    return tooltip;
}

std::string SimpleTooltip::LocalizedTitle() const {
    return LocUtil::Localize(TitleLocKey);
}

std::string SimpleTooltip::LocalizedDescription(const TextArguments& arguments) const {
    return LocalizeWith(DescLocKey, arguments);
}

std::string CustomDescriptionTooltip::LocalizedTitle() const {
    return LocUtil::Localize(TitleLocKey);
}

Ref<TooltipData> TooltipData::CantCollectDailyDashReward() {
    // The IDs in this accessor and the two below are repeated in RequiredIDs. Change both places
    // together, or validation will check for a different row than the one fetched.
    return TooltipDB::Get("Cant_Collect_DailyDashReward");
}

Ref<TooltipData> TooltipData::Offline() {
    return TooltipDB::Get("Offline");
}

Ref<TooltipData> TooltipData::OutfitEquipUnlocked() {
    return TooltipDB::Get("OutfitEquipLocked");
}

Ref<Tooltip> TooltipData::CreateSimple(std::string titleKey, std::string descriptionKey, std::string imageName) {
    auto tooltip = New<Tooltip>();
    tooltip->TitleLocKey = std::move(titleKey);
    tooltip->DescLocKey = std::move(descriptionKey);
    // An omitted image name arrives as an empty string, which stands for no image.
    tooltip->SetPrimaryImageRaw(std::move(imageName));
    return tooltip;
}

bool TooltipData::TryOpenMenu(const Ref<ITooltipData>& data, const Ref<engine::Transform>& target, bool autoClose) {
    return TooltipOverlayMenu::TryOpen(New<TooltipMenuData>(target, data, autoClose));
}

std::string TooltipData::LocalizedTitle() const {
    return LocUtil::Localize(m_TitleLocKey);
}

std::string TooltipData::LocalizedSubtitle() const {
    return LocUtil::Localize(m_SubtitleLocKey);
}

std::string TooltipData::LocalizedDescription(const TextArguments& arguments) const {
    return LocalizeWith(m_DescLocKey, arguments);
}

std::string TooltipDB::OnDataValidate() {
    for (const std::string_view id : TooltipData::RequiredIDs) {
        // Stops at the first gap: with Offline and OutfitEquipLocked both absent, the message
        // names only Offline.
        if (!ContainsKey(id)) return Concat("Required ID is missing:", id);
    }
    // An empty result means that no required ID is missing.
    return {};
}
