#pragma once

#include "core/localization/text_arguments.h"
#include "data/tables/data_table.h"

namespace engine {
class Sprite;
class Transform;
} // namespace engine

/// What a tooltip says. A row class derives from it virtually.
class ITooltipData : public virtual Object {
public:
    virtual std::string LocalizedTitle() const = 0;
    virtual std::string LocalizedSubtitle() const { return {}; }
    virtual std::string LocalizedDescription(const TextArguments& arguments) const = 0;
    /// The name of a sprite; empty for none.
    virtual std::string PrimaryImageRaw() const { return {}; }
    /// None for an empty name, or one that no loaded atlas has.
    virtual Ref<engine::Sprite> PrimaryImage() const;
};

/// A tooltip made at run time from keys.
class Tooltip : public virtual ITooltipData {
public:
    std::string LocalizedTitle() const override;
    std::string LocalizedDescription(const TextArguments& arguments) const override;
    std::string PrimaryImageRaw() const override { return m_PrimaryImageRaw; }
    void SetPrimaryImageRaw(std::string name) { m_PrimaryImageRaw = std::move(name); }

    std::string TitleLocKey;
    std::string DescLocKey;
    std::optional<TextArguments> TitleArgs;

private:
    std::string m_PrimaryImageRaw;
};

/// Just a title and a description, from keys.
class SimpleTooltip : public virtual ITooltipData {
public:
    static Ref<SimpleTooltip> CreateSimple(std::string titleKey, std::string descriptionKey);

    std::string LocalizedTitle() const override;
    std::string LocalizedDescription(const TextArguments& arguments) const override;

    std::string TitleLocKey;
    std::string DescLocKey;
};

/// A tooltip whose description is a finished text.
class CustomDescriptionTooltip : public virtual ITooltipData {
public:
    std::string LocalizedTitle() const override;
    std::string LocalizedDescription(const TextArguments&) const override { return Description; }
    std::string PrimaryImageRaw() const override { return m_PrimaryImageRaw; }
    void SetPrimaryImageRaw(std::string name) { m_PrimaryImageRaw = std::move(name); }

    std::string TitleLocKey;
    std::string Description;

private:
    std::string m_PrimaryImageRaw;
};

/// A row of the tooltip table.
class TooltipData : public DataBin, public virtual ITooltipData {
    QUOR_TYPE(TooltipData);

public:
    static constexpr std::array<std::string_view, 3> RequiredIDs{"Cant_Collect_DailyDashReward", "Offline",
                                                                 "OutfitEquipLocked"};

    static Ref<TooltipData> CantCollectDailyDashReward();
    static Ref<TooltipData> Offline();
    static Ref<TooltipData> OutfitEquipUnlocked();

    static Ref<Tooltip> CreateSimple(std::string titleKey, std::string descriptionKey, std::string imageName = {});
    /// False, with nothing changed, while a tooltip is open.
    static bool TryOpenMenu(const Ref<ITooltipData>& data, const Ref<engine::Transform>& target, bool autoClose);

    std::string LocalizedTitle() const override;
    std::string LocalizedSubtitle() const override;
    std::string LocalizedDescription(const TextArguments& arguments) const override;
    std::string PrimaryImageRaw() const override { return m_PrimaryImage; }

private:
    std::string m_TitleLocKey;
    std::string m_SubtitleLocKey;
    std::string m_DescLocKey;
    std::string m_PrimaryImage;
};

/// The tooltips that content and code name by ID.
class TooltipDB : public DataBaseBin<TooltipDB, TooltipData>, public virtual IDataValidate {
public:
    std::string OnDataValidate() override;
};
