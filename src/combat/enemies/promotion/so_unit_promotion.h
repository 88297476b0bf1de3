#pragma once

#include <string>
#include <vector>

#include "engine/base/color.h"
#include "engine/scene/asset.h"

class AffixData;
class BaseLocator;
class CombatUnit;
class MobTypeData;
class PromotionConfigData;
class SOAffixPassive;
class UnitPack;
class UnitPromotionHandler;

namespace engine {
class Material;
class SceneObject;
} // namespace engine

/// Names one colour variant of a promotion, so that each material swap can give one material per colour.
class SOUnitPromotionColorID : public engine::DataAsset {
    QUOR_TYPE(SOUnitPromotionColorID);
};

/// How mobs are made elites, and the making: the stats, passives, colours, scale, effects and marker that a promoted
/// unit gets, and the bar that its pack shares on the HUD. Packs take the colour variants in turn.
class SOUnitPromotion : public engine::DataAsset {
    QUOR_TYPE(SOUnitPromotion);

public:
    struct PromotionColors {
        Ref<SOUnitPromotionColorID> m_ID;
        Ref<engine::SceneObject> m_FXOnApply;
        Ref<engine::SceneObject> m_FXAttachToLocator;
        std::string m_IconName;
        Color m_FGColor = Color::White;
        Color m_BGColor = Color::White;
    };

    struct MaterialPair {
        Ref<SOUnitPromotionColorID> m_ID;
        Ref<engine::Material> m_Material;
    };

    struct ShaderSwapper {
        /// Empty matches every material.
        std::string m_SwapShader;
        std::vector<MaterialPair> m_ToMaterial{2};
        std::vector<std::string> m_TexturePropertiesToCopy;
        std::vector<std::string> m_FloatPropertiesToCopy;
        std::vector<std::string> m_ColorPropertiesToCopy;
    };

    /// Named by the pack's mob type; a type without a row is a developer error and gives no name.
    Ref<UnitPromotionHandler> Promote(const Ref<PromotionConfigData>& data, const UnitPack& pack,
                                      const std::vector<Ref<AffixData>>& affixes);
    Ref<UnitPromotionHandler> Promote(const Ref<PromotionConfigData>& data, const std::vector<Ref<CombatUnit>>& units,
                                      const std::vector<Ref<AffixData>>& affixes, const MobTypeData& typeData);
    Ref<UnitPromotionHandler> Promote(const Ref<PromotionConfigData>& data, const std::vector<Ref<CombatUnit>>& units,
                                      const std::vector<Ref<AffixData>>& affixes);
    /// Before the room is active the units wait in the handler's queue, and are promoted when it becomes active.
    Ref<UnitPromotionHandler> Promote(const Ref<PromotionConfigData>& data, const std::vector<Ref<CombatUnit>>& units,
                                      const std::vector<Ref<AffixData>>& affixes, const std::string& unitName);
    /// Promotes one more unit into a live pack.
    Ref<UnitPromotionHandler> PromoteAndAddTo(const Ref<UnitPromotionHandler>& handler, const Ref<CombatUnit>& unit,
                                              const std::vector<Ref<AffixData>>& affixes, bool isAlreadyInHandler);

    /// A copy of the swap rule's material for the colour, with the listed properties carried over; the material
    /// itself when its shader is ignored or no rule matches.
    Ref<engine::Material> CreateMaterialInstance(const Ref<engine::Material>& material,
                                                 const Ref<SOUnitPromotionColorID>& colorID) const;
    static float EaseInOutCubic(float x);
    /// The scale factor of a unit of that model radius.
    float ScaleFor(float radius) const;

    void OnLoaded() override;

    std::vector<PromotionColors> m_ColorPack{1};
    std::vector<Ref<BaseLocator>> m_FXLocators{1};
    std::vector<std::string> m_IgnoreShaders;
    std::vector<ShaderSwapper> m_ShaderSwaps;
    float m_ConstantScaleAmount = 0.1f;
    float m_ExtraScaleMaxAmount = 0.55f;
    float m_ExtraScaleRadiusCutoff = 0.85f;
    int HealthOrbWeightMinOverride = 101;
    int HealthOrbWeightMaxOverride = 103;

private:
    struct Applied;

    /// The colour variant of a pack; white without effects when the pack has none.
    const PromotionColors& ColorsFor(const UnitPromotionHandler& handler) const;
    void PromoteInternal(const Ref<CombatUnit>& unit, const PromotionConfigData& data,
                         const std::vector<Ref<AffixData>>& affixes, const std::vector<Ref<SOAffixPassive>>& passives,
                         const PromotionColors& colors, const Ref<UnitPromotionHandler>& handler,
                         bool isAlreadyInHandler);
    void ApplyStats(CombatUnit& unit, const PromotionConfigData& data,
                    const std::vector<Ref<AffixData>>& affixes) const;
    void ApplyMaterials(CombatUnit& unit, const PromotionColors& colors) const;
    void ApplyEffects(CombatUnit& unit, const PromotionColors& colors) const;
};
