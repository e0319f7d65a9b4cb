#pragma once
// One parsed script line: an ordered map from parameter name to value; the command keyword is stored
// under the empty name, so it always serializes first.

#include <functional>
#include <map>
#include <string>
#include <string_view>

class ScriptLine
{
  public:
    // Looked up by any text (the parameter names are literals): no name is copied to find a field.
    using FieldMap = std::map<std::wstring, std::wstring, std::less<>>;

    ScriptLine() = default;
    explicit ScriptLine(const std::wstring& text) { Parse(text); }

    void Parse(const std::wstring& text);
    std::wstring Serialize() const;

    // The value, or empty text when the name is absent.
    const std::wstring& Get(std::wstring_view name) const;
    bool Has(std::wstring_view name) const;
    void Set(std::wstring_view name, std::wstring_view value);
    void Remove(std::wstring_view name);

    const std::wstring& Command() const { return Get({}); }
    // True only when the parameter's value is exactly "yes".
    bool IsYes(std::wstring_view name) const;

    const FieldMap& Fields() const { return m_fields; }

  private:
    FieldMap m_fields;
};
