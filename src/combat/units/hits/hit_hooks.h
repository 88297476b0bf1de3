#pragma once

#include "engine/base/ref.h"

class HitInstance;

/// A component of a giver that adds effects or results to each hit it gives, before the hit is applied.
class IHitModifier : public virtual Object {
public:
    virtual void OnModifyHit(HitInstance& hit) = 0;
};

/// A component or process of a taker that hears of each hit it takes, once the hit's effects have run.
class IHitReciever : public virtual Object {
public:
    virtual void OnHit(HitInstance& hit) = 0;
};
