#include "engine/ScriptLine.h"

#include "engine/Keywords.h"
#include "engine/PercentEncoding.h"

#include <string_view>

namespace
{
const std::wstring& EmptyText()
{
    static const std::wstring empty;
    return empty;
}
} // namespace

void ScriptLine::Parse(const std::wstring& text)
{
    m_fields.clear();
    if (text.empty())
        return;

    const std::wstring_view all(text);
    size_t start = 0;
    for (;;)
    {
        const size_t bar = all.find(L'|', start);
        const std::wstring_view field =
            all.substr(start, bar == std::wstring_view::npos ? all.npos : bar - start);
        const size_t equals = field.find(L'=');
        if (equals == std::wstring_view::npos)
            m_fields[std::wstring()] = PercentDecode(field); // a field without '=' is the command keyword
        else
            m_fields[PercentDecode(field.substr(0, equals))] = PercentDecode(field.substr(equals + 1));
        if (bar == std::wstring_view::npos)
            break;
        start = bar + 1;
    }
}

std::wstring ScriptLine::Serialize() const
{
    // A line holding nothing but an empty command is written as one bar, which reads back as the same.
    if (m_fields.size() == 1 && m_fields.begin()->first.empty() && m_fields.begin()->second.empty())
        return L"|";

    // Room for the unescaped text: most lines need no escape, so the text is allocated once.
    size_t length = 0;
    for (const auto& [name, value] : m_fields)
        length += name.size() + value.size() + 2;
    std::wstring text;
    text.reserve(length);
    bool first = true;
    for (const auto& [name, value] : m_fields)
    {
        if (!first)
            text += L'|';
        first = false;
        if (!name.empty())
        {
            AppendPercentEncoded(text, name);
            text += L'=';
        }
        AppendPercentEncoded(text, value);
    }
    return text;
}

const std::wstring& ScriptLine::Get(std::wstring_view name) const
{
    const auto found = m_fields.find(name);
    return found == m_fields.end() ? EmptyText() : found->second;
}

bool ScriptLine::Has(std::wstring_view name) const
{
    return m_fields.find(name) != m_fields.end();
}

void ScriptLine::Set(std::wstring_view name, std::wstring_view value)
{
    // The value may be another field's text: a new field copies it before it is linked into the map.
    if (const auto found = m_fields.find(name); found != m_fields.end())
        found->second.assign(value);
    else
        m_fields.emplace(name, value);
}

void ScriptLine::Remove(std::wstring_view name)
{
    if (const auto found = m_fields.find(name); found != m_fields.end())
        m_fields.erase(found);
}

bool ScriptLine::IsYes(std::wstring_view name) const
{
    return Get(name) == Words::Yes;
}
