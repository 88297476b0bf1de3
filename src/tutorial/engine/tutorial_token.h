#pragma once

#include "data/tables/data_row.h"

namespace TutSuite {

/// Stands for one tutorial stage, which is over for good once the token is owned. Equal IDs mean the same token.
class ITutorialToken : public virtual IDataDictItem {
public:
    /// Of several stages that are ready, the highest plays.
    virtual int32_t Priority() const = 0;
};

} // namespace TutSuite
