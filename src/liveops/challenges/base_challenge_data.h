#pragma once

#include <cstdint>
#include <string>

#include "data/tables/data_row.h"
#include "liveops/challenges/challenge_condition_data.h"

class AccountPropertyData;
class IAccountPropertyContext;
class IChallengeInfo;

/// The part that the challenge rows of tasks, achievements and events share: up to two conditions, which decide
/// whether an update of the row's property counts, and by how much.
class BaseChallengeData : public DataBin {
    QUOR_TYPE(BaseChallengeData);

public:
    /// How a counted update changes the progress: by adding its delta, or by setting the progress to it.
    enum class PropertyProgress { Add = 0, Set = 1 };

    /// With no condition every update counts 1; with one, its delta; with two, the larger. An empty ID, or one that
    /// names no row, is passed over.
    static bool IsConditionMet(const std::string& condition01, const std::string& condition02,
                               const Ref<IChallengeInfo>& challenge, const Ref<AccountPropertyData>& property,
                               const Ref<IAccountPropertyContext>& context, int32_t& delta);
    static bool CanProgressOnStart(const std::string& condition01, const std::string& condition02);

    const std::string& Condition01() const { return m_Condition01; }
    const std::string& Condition02() const { return m_Condition02; }

    bool IsConditionMet(const Ref<IChallengeInfo>& challenge, const Ref<AccountPropertyData>& property,
                        const Ref<IAccountPropertyContext>& context, int32_t& delta) const;
    bool CanProgressOnStart() const;

protected:
    std::string m_Condition01;
    std::string m_Condition02;

private:
    static bool IsConditionMet(const ChallengeConditionData* first, const ChallengeConditionData* second,
                               const Ref<IChallengeInfo>& challenge, const Ref<AccountPropertyData>& property,
                               const Ref<IAccountPropertyContext>& context, int32_t& delta);
    static bool CanProgressOnStart(bool bothEmpty, const ChallengeConditionData* first,
                                   const ChallengeConditionData* second);

    ChallengeConditionLink m_Link01;
    ChallengeConditionLink m_Link02;
};
