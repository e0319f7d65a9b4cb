#pragma once
// One parsed script line: an ordered map from parameter name to value; the command keyword is stored
// under the empty name, so it always serializes first.

#include <map>
#include <string>

class ScriptLine
{
  public:
    ScriptLine() = default;
    explicit ScriptLine(const std::wstring& text) { Parse(text); }

    void Parse(const std::wstring& text);
    std::wstring Serialize() const;

    // The value, or empty text when the name is absent.
    const std::wstring& Get(const std::wstring& name) const;
    bool Has(const std::wstring& name) const;
    void Set(const std::wstring& name, const std::wstring& value);
    void Remove(const std::wstring& name);

    const std::wstring& Command() const { return Get(std::wstring()); }
    // True only when the parameter's value is exactly "yes".
    bool IsYes(const std::wstring& name) const;

    const std::map<std::wstring, std::wstring>& Fields() const { return m_fields; }

  private:
    std::map<std::wstring, std::wstring> m_fields;
};
