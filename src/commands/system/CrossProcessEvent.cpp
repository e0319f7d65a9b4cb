/*
 * Signals a program that waits on a named cross-process event, following the protocol laid out in
 * the header. SignalCrossProcessEvent opens the waiter's mutex by name and treats a mutex that it
 * created itself as meaning no waiter. It waits a bounded time for the mutex and wraps ownership
 * in HeldMutex. HandOverGuid then maps the shared memory, reads the GUID the waiter is waiting on,
 * writes a fresh one for the waiter's next wait, releases the mutex and sets the event named after
 * the old GUID. RunCommandSetEvent marks the line success whatever happened.
 */
#include "commands/system/CrossProcessEvent.h"

#include "engine/Keywords.h"
#include "engine/ScriptLine.h"
#include "logging/Log.h"
#include "platform/UniqueHandle.h"

#include <objbase.h>

#include <cstring>
#include <cwctype>
#include <utility>

namespace
{
constexpr char Category[] = "RunCommandSetEvent";

struct MappedViewTraits
{
    using Type = void*;
    static Type Invalid() { return nullptr; }
    static bool IsValid(Type view) { return view != nullptr; }
    static void Close(Type view) { ::UnmapViewOfFile(view); }
};
using UniqueMappedView = UniqueResource<MappedViewTraits>;

// Ownership of a mutex this thread has waited for: released when it goes, unless released before.
class HeldMutex
{
  public:
    explicit HeldMutex(HANDLE mutex) : m_mutex(mutex) {}
    HeldMutex(const HeldMutex&) = delete;
    HeldMutex& operator=(const HeldMutex&) = delete;
    ~HeldMutex()
    {
        if (m_mutex != nullptr)
            ::ReleaseMutex(m_mutex);
    }
    // The handle is cleared before it is released, so the destructor never releases it a second
    // time, even when this release fails.
    bool Release() { return ::ReleaseMutex(std::exchange(m_mutex, nullptr)) != FALSE; }

  private:
    HANDLE m_mutex;
};

// StringFromGUID2 writes the braced form, 38 characters plus the terminator, hence 39.
// Upper-casing matches the upper-case braced text that the event names use.
std::wstring GuidText(const GUID& guid)
{
    wchar_t text[39] = {};
    ::StringFromGUID2(guid, text, 39);
    std::wstring upper(text);
    for (wchar_t& character : upper)
        character = static_cast<wchar_t>(std::towupper(character));
    return upper;
}

// With the mutex held: reads the waiter's GUID, hands it a new one, releases the mutex, sets the event.
void HandOverGuid(const std::wstring& eventName, HeldMutex& held)
{
    LOG_DEBUG(Category, L"Opening shared memory: '%s'.", CrossProcessMemoryName(eventName).c_str());
    // Opens the waiter's mapping by name, or creates a new one of CrossProcessMemoryBytes if none
    // exists. INVALID_HANDLE_VALUE makes it a named section backed by the paging file, not a file.
    const UniqueHandle mapping(::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                                    CrossProcessMemoryBytes,
                                                    CrossProcessMemoryName(eventName).c_str()));
    if (!mapping)
    {
        LOG_ERROR(Category, L"Could not create file mapping, error code: 0x%X.", ::GetLastError());
        return;
    }
    const UniqueMappedView view(::MapViewOfFile(mapping.Get(), FILE_MAP_WRITE, 0, 0, 0));
    if (!view)
    {
        LOG_ERROR(Category, L"Could not map the view of the memory file, error code: 0x%X.",
                  ::GetLastError());
        return;
    }
    // CrossProcessGuidOffset is 4 in a 20-byte block, so bytes 4 through 19 hold exactly the 16
    // bytes of a GUID.
    auto* const guidBytes = static_cast<unsigned char*>(view.Get()) + CrossProcessGuidOffset;

    GUID waited{};
    std::memcpy(&waited, guidBytes, sizeof(waited));
    // The waiter's current GUID names the event to set; it is read here, before the new GUID
    // overwrites it.
    const std::wstring waitedEventName = CrossProcessEventName(waited);
    LOG_DEBUG(Category, L"Cross-process mutex exists, shared memory guid is '%s', creating event '%s'.",
              GuidText(waited).c_str(), waitedEventName.c_str());
    // The event is manual reset and starts unset. If the waiter already created it, this opens
    // that event instead. A failed create leaves event empty, and the final check reports it.
    const UniqueHandle event(::CreateEventW(nullptr, TRUE, FALSE, waitedEventName.c_str()));

    GUID next{};
    ::CoCreateGuid(&next);
    LOG_DEBUG(Category, L"Writing new guid '%s' to shared memory, releasing the mutex and setting the event.",
              GuidText(next).c_str());
    // The new GUID is written while the mutex is still held, so the waiter never reads half a
    // value. It is also written before the event is set, so a woken waiter already finds its next
    // GUID.
    std::memcpy(guidBytes, &next, sizeof(next));

    // Releasing before SetEvent lets the woken waiter take the mutex at once. When the release
    // fails, the event is never set.
    if (!held.Release())
    {
        LOG_ERROR(Category, L"Failed to release mutex, error code: 0x%X.", ::GetLastError());
        return;
    }
    if (event && ::SetEvent(event.Get()))
        LOG_INFO(Category, L"Event set.");
    else
        LOG_ERROR(Category, L"Failed to set event.");
}
} // namespace

std::wstring CrossProcessMutexName(const std::wstring& eventName)
{
    return L"Local\\CrossProcessMutex:Memory:Event:" + eventName;
}

std::wstring CrossProcessMemoryName(const std::wstring& eventName)
{
    return L"Local\\CrossProcessMemory:Event:" + eventName;
}

std::wstring CrossProcessEventName(const GUID& guid)
{
    return L"Local\\CrossProcessEvent:" + GuidText(guid);
}

void SignalCrossProcessEvent(const std::wstring& eventName, DWORD mutexWaitMs)
{
    if (eventName.empty())
        LOG_ERROR(Category, L"The event name must be specified in the '%s' parameter for the '%s' command.",
                  Params::Name, Commands::SetEvent);
    LOG_INFO(Category, L"Configuring cross-process event '%s'.", eventName.c_str());
    const std::wstring mutexName = CrossProcessMutexName(eventName);
    LOG_DEBUG(Category, L"Creating cross-process mutex '%s'.", mutexName.c_str());
    // With FALSE this never takes ownership. A success without ERROR_ALREADY_EXISTS means this
    // call made the mutex, and UniqueHandle closes it again on return.
    const UniqueHandle mutex(::CreateMutexW(nullptr, FALSE, mutexName.c_str()));
    if (!mutex)
    {
        LOG_INFO(Category, L"Could not create mutex (0x%X), process assumed not running.", ::GetLastError());
        return;
    }
    if (::GetLastError() != ERROR_ALREADY_EXISTS)
    {
        LOG_INFO(Category, L"An event named '%s' does not exist.", eventName.c_str());
        return;
    }

    // Example: RunCommandSetEvent passes 30000, so a waiter that keeps the mutex gives up after 30
    // seconds, logged as 30 through the division by 1000.
    const DWORD waited = ::WaitForSingleObject(mutex.Get(), mutexWaitMs);
    if (waited == WAIT_TIMEOUT)
    {
        LOG_ERROR(Category,
                  L"The waiting program held the mutex '%s' for more than %u seconds, not setting the event.",
                  mutexName.c_str(), mutexWaitMs / 1000);
        return;
    }
    if (waited == WAIT_ABANDONED)
    {
        // The waiter ended while it held the mutex: its memory may be half written. Ownership passed to
        // this thread, which hands it straight back.
        HeldMutex abandoned(mutex.Get());
        LOG_ERROR(Category, L"Unexpected return code while waiting for event, error code: 0x%X.", waited);
        return;
    }
    if (waited != WAIT_OBJECT_0)
    {
        LOG_ERROR(Category, L"Unexpected return code while waiting for event, error code: 0x%X.", waited);
        return;
    }
    // Only a successful or abandoned wait gives this thread ownership, so only those paths build a
    // HeldMutex.
    HeldMutex held(mutex.Get());
    HandOverGuid(eventName, held);
}

void RunCommandSetEvent(ScriptLine& line)
{
    SignalCrossProcessEvent(line.Get(Params::Name), CrossProcessMutexWaitMs);
    // Set unconditionally: every failure inside has only been logged.
    line.Set(Params::Result, Words::Success);
}
