#include "combat/units/blocking/so_block.h"

#include "engine/reflect/register.h"

QUOR_REGISTER(SOBlockValue) {
    QUOR_FIELDS(m_Value);
}

QUOR_REGISTER(SOBlock) {
    QUOR_FIELDS(m_Value);
}

QUOR_REGISTER(SOCombatAction) {}

QUOR_REGISTER(SOCombatActionRef) {
    QUOR_FIELDS(m_Value);
}

int SOBlock::Value() const {
    return m_Value ? m_Value->Value() : 0;
}

std::string SOBlock::GetName() const {
    return m_Value ? m_Value->Name() : "NULL";
}
