#pragma once

#include <string>

/// A named set of changes to the tables of a parent variant.
class DataVariant {
public:
    DataVariant(std::string name, std::string parent) : m_Name(std::move(name)), m_Parent(std::move(parent)) {}

    /// The variant with the normal data. It has no parent.
    static const DataVariant& Base() {
        static const DataVariant base("Base", "");
        return base;
    }

    const std::string& Name() const { return m_Name; }
    const std::string& Parent() const { return m_Parent; }
    const std::string& ToString() const { return m_Name; }

private:
    std::string m_Name;
    std::string m_Parent;
};
