#pragma once

#include "engine/base/ref.h"

/// What caused an account property to be counted. Challenge conditions cast it to the class that they expect.
class IAccountPropertyContext : public virtual Object {};

/// Makes a context of a record that is not one itself, such as a value record.
template <class T>
class AccountPropertyContext : public IAccountPropertyContext {
public:
    explicit AccountPropertyContext(T value) : Value(std::move(value)) {}

    T Value;
};
