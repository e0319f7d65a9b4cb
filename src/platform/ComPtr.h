#pragma once
// Owning references to COM objects and to texts that COM allocated for the caller.

#include <objbase.h>

#include <utility>

template <typename Interface> class ComPtr
{
  public:
    ComPtr() = default;
    ComPtr(const ComPtr& other) : m_pointer(other.m_pointer)
    {
        if (m_pointer)
            m_pointer->AddRef();
    }
    ComPtr(ComPtr&& other) noexcept : m_pointer(std::exchange(other.m_pointer, nullptr)) {}
    ComPtr& operator=(ComPtr other) noexcept
    {
        std::swap(m_pointer, other.m_pointer);
        return *this;
    }
    ~ComPtr() { Reset(); }

    // Takes a new reference to an object the caller keeps.
    static ComPtr Share(Interface* pointer)
    {
        ComPtr result;
        result.m_pointer = pointer;
        if (pointer)
            pointer->AddRef();
        return result;
    }

    Interface* Get() const { return m_pointer; }
    Interface* operator->() const { return m_pointer; }
    explicit operator bool() const { return m_pointer != nullptr; }

    // For calls that return a reference through an out pointer; releases the current one first.
    Interface** Put()
    {
        Reset();
        return &m_pointer;
    }
    void** PutVoid() { return reinterpret_cast<void**>(Put()); }

    void Reset()
    {
        if (m_pointer)
            std::exchange(m_pointer, nullptr)->Release();
    }

  private:
    Interface* m_pointer = nullptr;
};

// A text returned by a COM call, freed with CoTaskMemFree.
class CoTaskMemText
{
  public:
    CoTaskMemText() = default;
    CoTaskMemText(const CoTaskMemText&) = delete;
    CoTaskMemText& operator=(const CoTaskMemText&) = delete;
    ~CoTaskMemText() { CoTaskMemFree(m_text); }

    wchar_t** Put()
    {
        CoTaskMemFree(std::exchange(m_text, nullptr));
        return &m_text;
    }
    const wchar_t* Get() const { return m_text; }
    // The text, or an empty one when the call gave none.
    const wchar_t* OrEmpty() const { return m_text ? m_text : L""; }

  private:
    wchar_t* m_text = nullptr;
};
