/*
 * Turns a WorkshopCollect event into challenge progress, reading the amounts from the workshop
 * menu that comes as the event's context.
 */
#include "meta/workshop/workshop_rewards_condition.h"

#include "account/account_property_data.h"
#include "engine/base/numeric.h"
#include "engine/reflect/register.h"
#include "items/inventory.h"
#include "meta/workshop/workshop_menu.h"

QUOR_REGISTER(ChallengeConditionDataWorkshopRewards) {}

bool ChallengeConditionDataWorkshopRewards::IsMet(const Ref<IChallengeInfo>&, const Ref<AccountPropertyData>& property,
                                                  const Ref<IAccountPropertyContext>& context, int32_t& delta) const {
    // Cleared first, so the early returns leave no old progress behind.
    delta = 0;
    if (!context || !property || property.Get() != AccountPropertyData::WorkshopCollect().Get()) return false;
    const auto* menu = dynamic_cast<const WorkshopMenu*>(context.Get());
    if (!menu) return WrongContext(*context, "WorkshopMenu");
    // Added up in 64 bits and limited to 32 at the end: counts of 3, -1 and 2 give 5.
    int64_t sum = 0;
    // The menu still shows what was collected: the service takes the new state only after this is counted.
    for (const auto& [id, count] : menu->Rewards()) sum += count > 0 ? count : 0;
    delta = engine::Saturate<int32_t>(sum);
    return delta != 0;
}
