/*
 * A move-only owner parameterised by a traits struct. The traits give the value type, its empty
 * value, what counts as valid and how to close it, and the class closes a valid value on Reset, on
 * move assignment and on destruction. Release gives up ownership without closing, and Put closes
 * the current value before exposing the field to an API's out pointer.
 */
#pragma once
// Owning wrappers for kernel handles, registry keys, module handles and LocalAlloc'ed memory.

#include <windows.h>

#include <utility>

template <typename Traits> class UniqueResource
{
  public:
    using Type = typename Traits::Type;

    UniqueResource() = default;
    explicit UniqueResource(Type value) : m_value(value) {}
    UniqueResource(const UniqueResource&) = delete;
    UniqueResource& operator=(const UniqueResource&) = delete;
    // The source is left empty, so it closes nothing afterwards.
    UniqueResource(UniqueResource&& other) noexcept : m_value(other.Release()) {}
    UniqueResource& operator=(UniqueResource&& other) noexcept
    {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }
    ~UniqueResource() { Reset(); }

    Type Get() const { return m_value; }
    explicit operator bool() const { return Traits::IsValid(m_value); }

    // For APIs that return the resource through an out pointer; frees the current one first.
    Type* Put()
    {
        Reset();
        return &m_value;
    }

    Type Release() { return std::exchange(m_value, Traits::Invalid()); }

    void Reset(Type value = Traits::Invalid())
    {
        if (Traits::IsValid(m_value))
            Traits::Close(m_value);
        m_value = value;
    }

  private:
    Type m_value = Traits::Invalid();
};

struct HandleTraits
{
    using Type = HANDLE;
    static Type Invalid() { return nullptr; }
    // Null and INVALID_HANDLE_VALUE both count as no handle, since Windows APIs return one or the
    // other on failure.
    static bool IsValid(Type h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
    static void Close(Type h) { ::CloseHandle(h); }
};

struct FileHandleTraits : HandleTraits
{
    // Only the empty value differs: file wrappers start as INVALID_HANDLE_VALUE, and Close is
    // still CloseHandle.
    static Type Invalid() { return INVALID_HANDLE_VALUE; }
};

struct FindHandleTraits : FileHandleTraits
{
    // Find handles must be closed with FindClose, not CloseHandle.
    static void Close(Type h) { ::FindClose(h); }
};

struct RegKeyTraits
{
    using Type = HKEY;
    static Type Invalid() { return nullptr; }
    static bool IsValid(Type h) { return h != nullptr; }
    static void Close(Type h) { ::RegCloseKey(h); }
};

struct ModuleTraits
{
    using Type = HMODULE;
    static Type Invalid() { return nullptr; }
    static bool IsValid(Type h) { return h != nullptr; }
    static void Close(Type h) { ::FreeLibrary(h); }
};

struct LocalMemoryTraits
{
    using Type = HLOCAL;
    static Type Invalid() { return nullptr; }
    static bool IsValid(Type h) { return h != nullptr; }
    static void Close(Type h) { ::LocalFree(h); }
};

using UniqueHandle = UniqueResource<HandleTraits>;         // process, thread, event, mutex, token...
using UniqueFileHandle = UniqueResource<FileHandleTraits>; // CreateFileW, toolhelp snapshots
using UniqueFindHandle = UniqueResource<FindHandleTraits>;
using UniqueRegKey = UniqueResource<RegKeyTraits>;
using UniqueModule = UniqueResource<ModuleTraits>;
using UniqueLocalMemory = UniqueResource<LocalMemoryTraits>;
