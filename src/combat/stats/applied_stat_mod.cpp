/*
 * Settles the kind of each modifier as it is made, and folds a set of modifiers into a stat's
 * value or into debug lines. The constructor goes through ToInternal once, and from then on the
 * set looks only at the stored kind. ApplyToFloat gathers the arithmetic kinds in one pass, while
 * ApplyToInt makes one pass per kind in ORDER_OF_OPERATIONS and truncates each operand. The same
 * records can therefore give a float and an int that differ by more than rounding.
 */
#include "combat/stats/applied_stat_mod.h"

#include "engine/base/numeric.h"
#include "engine/reflect/enum.h"
#include "engine/reflect/register.h"

QUOR_ENUM(AppliedStatMod::ModType, None, Add, MultiplySumIfPositive, BinaryAnd, BinaryOr, MultiplySum, Multiply);
QUOR_ENUM(AppliedStatMod::ModTypeInternal, None, Add, MultiplySum, MultiplyCompound, BinaryAnd, BinaryOr);
QUOR_ENUM(AppliedStatMod::ModSource, None, ChapterProgress, Gear, Track, Affix, Ability, Passive, HitEffect, Outfit,
          Talent, Cheat, EventMobModifier, Perk, TalentSet, Consumable);

QUOR_REGISTER(AppliedStatMod) {
    QUOR_FIELDS(m_Source, m_ModType, m_Value);
}

AppliedStatMod::AppliedStatMod(ModType mod, float value, ModSource source)
    : m_Source(source), m_ModType(ToInternal(mod, value)), m_Value(value) {}

AppliedStatMod::ModTypeInternal AppliedStatMod::ToInternal(ModType mod, float value) {
    switch (mod) {
        case ModType::Add: return ModTypeInternal::Add;
        case ModType::MultiplySumIfPositive:
            // A value of 0.5 joins the shared sum, while -0.5 becomes a factor of its own, 0.5.
            // Zero goes the second way too, as a factor of 1.
            return value > 0 ? ModTypeInternal::MultiplySum : ModTypeInternal::MultiplyCompound;
        case ModType::BinaryAnd: return ModTypeInternal::BinaryAnd;
        case ModType::BinaryOr: return ModTypeInternal::BinaryOr;
        case ModType::MultiplySum: return ModTypeInternal::MultiplySum;
        case ModType::Multiply: return ModTypeInternal::MultiplyCompound;
        default: return ModTypeInternal::None;
    }
}

float AppliedStatModSet::ApplyToFloat(float value) const {
    // One pass: each kind keeps its own accumulator, and within a kind the records still combine in their order.
    float add = BASE_VALUE[2];
    // The indices into BASE_VALUE follow ORDER_OF_OPERATIONS: 2 is Add, 3 MultiplySum, 4
    // MultiplyCompound.
    float sum = BASE_VALUE[3];
    float product = BASE_VALUE[4];
    for (const AppliedStatMod& mod : *this) {
        switch (mod.Mod()) {
            case Kind::Add: add += mod.Value(); break;
            case Kind::MultiplySum: sum += mod.Value(); break;
            case Kind::MultiplyCompound: product *= 1 + mod.Value(); break;
            default: break; // the bit kinds leave a float alone
        }
    }
    // For 10 with Add 5, two MultiplySum of 0.5 and a MultiplyCompound of 0.2: (10 + 5) * 2 * 1.2
    // = 36.
    return (value + add) * sum * product;
}

int AppliedStatModSet::ApplyToInt(int value) const {
    if (Count() == 0) return value;
    for (size_t p = 0; p < std::size(ORDER_OF_OPERATIONS); ++p) {
        const Kind kind = ORDER_OF_OPERATIONS[p];
        int acc = engine::ToInt(BASE_VALUE[p]);
        bool applied = false;
        for (const AppliedStatMod& mod : *this) {
            if (mod.Mod() != kind) continue;
            applied = true;
            switch (kind) {
                case Kind::Add:
                // A MultiplySum of 0.5 adds 0 here, so the factor stays 1.
                case Kind::MultiplySum: acc = engine::WrapAdd(acc, engine::ToInt(mod.Value())); break;
                case Kind::BinaryAnd:
                // The operand is a bit number, not a mask, and `& 31` keeps the shift within an
                // int. BinaryAnd records with 0 and 2 together make the mask 5, the bits that
                // survive.
                case Kind::BinaryOr: acc |= static_cast<int>(1u << (engine::ToInt(mod.Value()) & 31)); break;
                case Kind::MultiplyCompound: acc = engine::WrapMul(acc, engine::ToInt(1 + mod.Value())); break;
                default: break;
            }
        }
        // Without this, a set with no BinaryAnd record would mask the value with 0.
        if (!applied) continue;
        switch (kind) {
            case Kind::Add: value = engine::WrapAdd(value, acc); break;
            case Kind::BinaryAnd: value &= acc; break;
            case Kind::BinaryOr: value |= acc; break;
            default: value = engine::WrapMul(value, acc); break;
        }
    }
    return value;
}

void AppliedStatModSet::AddDebugStrings(std::vector<std::string>& lines) const {
    for (const Kind kind : ORDER_OF_OPERATIONS) {
        const bool bracketed = kind == Kind::Add || kind == Kind::MultiplySum || kind == Kind::MultiplyCompound;
        bool first = true;
        size_t last = lines.size();
        for (const AppliedStatMod& mod : *this) {
            if (mod.Mod() != kind) continue;
            const char* op = "";
            switch (kind) {
                case Kind::Add: op = first ? "+ (" : "+"; break;
                case Kind::MultiplySum: op = first ? "* (" : "+"; break;
                case Kind::MultiplyCompound: op = first ? "* (" : "*"; break;
                case Kind::BinaryAnd: op = "&"; break;
                case Kind::BinaryOr: op = "|"; break;
                default: break;
            }
            first = false;
            last = lines.size();
            lines.push_back(Concat(op, " ", mod.Value(), "[", engine::EnumName(mod.Source()), "]"));
        }
        // `last` is the line of this kind's final record. With no record it would point past the
        // end, hence the test of `first`.
        if (bracketed && !first) lines[last] += ")";
    }
}
