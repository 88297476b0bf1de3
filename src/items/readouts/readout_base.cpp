/*
 * Links each kind of readout to its item, opens and closes readouts, and hands the item to the
 * tooltip. `Open` looks the item up again from the kind, so an item given through `SetItemData`
 * reaches `GetItemData` and the tooltip, but not `OnOpen`.
 */
#include "items/readouts/readout_base.h"

#include "engine/reflect/register.h"
#include "items/keys/currency_data.h"
#include "items/keys/key_catalog.h"
#include "items/keys/material_data.h"
#include "liveops/events/event_definition_data.h"
#include "ui/tooltips/tooltip_button.h"

QUOR_FLAG_ENUM(Readout, None, XP, HardCurrency, SoftCurrency, Energy, OutfitMaterial, BattleSoftCurrency, Talent,
               EventEnergy);

QUOR_REGISTER(ReadoutBase) {
    QUOR_FIELDS(m_Readout, m_TopHudTarget);
}

QUOR_REGISTER(ReadoutItemToolTip) {}

Ref<ItemData> ReadoutExtensions::GetCorrespondingItem(Readout readout) {
    switch (readout) {
        case Readout::XP: return CurrencyData::XP();
        case Readout::HardCurrency: return CurrencyData::Hard();
        case Readout::SoftCurrency:
        // Both soft currency kinds count the same item, so the item alone does not tell which
        // readout is meant.
        case Readout::BattleSoftCurrency: return CurrencyData::Soft();
        case Readout::Energy: return CurrencyData::Energy();
        case Readout::OutfitMaterial: return MaterialData::Outfit();
        case Readout::Talent: return CurrencyData::Talent();
        case Readout::EventEnergy: return EventCurrencyDB::GetOrDefault(EventCurrencyData::EventEnergyID);
        default: return nullptr;
    }
}

void ReadoutBase::Initialize(Readout readout) {
    m_Readout = readout;
    m_ItemData = ReadoutExtensions::GetCorrespondingItem(readout);
}

// The object becomes active before `OnOpen` runs, so that an override can still close it again, as
// `ReadoutItem` may.
void ReadoutBase::Open() {
    GetSceneObject()->SetActive(true);
    OnOpen(ReadoutExtensions::GetCorrespondingItem(m_Readout));
}

void ReadoutBase::Close() {
    GetSceneObject()->SetActive(false);
}

// Reads the item once, so the readout must have it before this component starts; a later
// `SetItemData` does not reach the tooltip. Without an item the button is left as it is.
void ReadoutItemToolTip::Start() {
    const auto readout = GetComponent<ReadoutBase>();
    if (!readout || !readout->GetItemData()) return;
    if (const auto button = GetComponent<TooltipUberButton>()) button->SetEnabled(true);
    TooltipButtonBase::TrySetTooltipData(GetSceneObject(), readout->GetItemData());
}
