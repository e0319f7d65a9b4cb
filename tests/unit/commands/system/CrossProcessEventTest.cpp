// `set-event` against a waiting side played by the test itself: the GUID hand-over, the bound on the
// wait for a hung waiter, an abandoned mutex handed back, and no waiter at all.
#include "commands/system/CrossProcessEvent.h"

#include "platform/UniqueHandle.h"

#include <objbase.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

namespace
{
// The objects a waiting program owns: mutex, shared memory with the GUID of its event, and the event.
class Waiter
{
  public:
    explicit Waiter(const std::wstring& name)
        : m_mutex(CreateMutexW(nullptr, FALSE, CrossProcessMutexName(name).c_str())),
          m_mapping(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                       CrossProcessMemoryBytes, CrossProcessMemoryName(name).c_str())),
          m_memory(static_cast<unsigned char*>(MapViewOfFile(m_mapping.Get(), FILE_MAP_WRITE, 0, 0, 0)))
    {
        CoCreateGuid(&m_guid);
        std::memcpy(m_memory + CrossProcessGuidOffset, &m_guid, sizeof(m_guid));
        m_event.Reset(CreateEventW(nullptr, TRUE, FALSE, CrossProcessEventName(m_guid).c_str()));
    }
    ~Waiter() { UnmapViewOfFile(m_memory); }

    HANDLE Mutex() const { return m_mutex.Get(); }
    bool EventIsSet() const { return WaitForSingleObject(m_event.Get(), 0) == WAIT_OBJECT_0; }
    GUID PublishedGuid() const
    {
        GUID guid{};
        std::memcpy(&guid, m_memory + CrossProcessGuidOffset, sizeof(guid));
        return guid;
    }
    const GUID& WaitedGuid() const { return m_guid; }

    // The wait result another thread gets for the mutex (a mutex is recursive within one thread).
    DWORD TakeMutexOnAnotherThread() const
    {
        DWORD result = WAIT_FAILED;
        std::thread(
            [&]
            {
                result = WaitForSingleObject(m_mutex.Get(), 0);
                if (result == WAIT_OBJECT_0 || result == WAIT_ABANDONED)
                    ReleaseMutex(m_mutex.Get());
            })
            .join();
        return result;
    }

  private:
    UniqueHandle m_mutex;
    UniqueHandle m_mapping;
    unsigned char* m_memory;
    GUID m_guid{};
    UniqueHandle m_event;
};

std::wstring UniqueName(const wchar_t* stem)
{
    return std::wstring(stem) + std::to_wstring(GetCurrentProcessId());
}

TEST(SetEvent, HandsTheWaiterANewGuidAndSetsItsEvent)
{
    const std::wstring name = UniqueName(L"PavexTestHandOver");
    Waiter waiter(name);
    SignalCrossProcessEvent(name, 1000);
    EXPECT_TRUE(waiter.EventIsSet());
    EXPECT_FALSE(IsEqualGUID(waiter.PublishedGuid(), waiter.WaitedGuid()));
    EXPECT_FALSE(IsEqualGUID(waiter.PublishedGuid(), GUID{}));
    EXPECT_EQ(waiter.TakeMutexOnAnotherThread(), static_cast<DWORD>(WAIT_OBJECT_0)); // released
}

TEST(SetEvent, TheEventNameCarriesTheGuidInUpperCase)
{
    const GUID guid = {0x0a1b2c3d, 0x4e5f, 0x6a7b, {0x8c, 0x9d, 0xae, 0xbf, 0xc0, 0xd1, 0xe2, 0xf3}};
    EXPECT_EQ(CrossProcessEventName(guid),
              L"Local\\CrossProcessEvent:{0A1B2C3D-4E5F-6A7B-8C9D-AEBFC0D1E2F3}");
}

TEST(SetEvent, AWaiterThatHoldsTheMutexDoesNotHangSetup)
{
    const std::wstring name = UniqueName(L"PavexTestHung");
    Waiter waiter(name);
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE held = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread hung(
        [&]
        {
            WaitForSingleObject(waiter.Mutex(), INFINITE);
            SetEvent(held);
            WaitForSingleObject(release, 10000);
            ReleaseMutex(waiter.Mutex());
        });
    ASSERT_EQ(WaitForSingleObject(held, 10000), static_cast<DWORD>(WAIT_OBJECT_0));

    const ULONGLONG start = GetTickCount64();
    SignalCrossProcessEvent(name, 300);
    EXPECT_LT(GetTickCount64() - start, 5000u);
    SetEvent(release);
    hung.join();
    CloseHandle(release);
    CloseHandle(held);

    EXPECT_FALSE(waiter.EventIsSet());
    EXPECT_TRUE(IsEqualGUID(waiter.PublishedGuid(), waiter.WaitedGuid()));
}

TEST(SetEvent, AnAbandonedMutexIsHandedBack)
{
    const std::wstring name = UniqueName(L"PavexTestAbandoned");
    Waiter waiter(name);
    std::thread([&] { WaitForSingleObject(waiter.Mutex(), INFINITE); }).join(); // ends owning it

    SignalCrossProcessEvent(name, 1000);
    EXPECT_FALSE(waiter.EventIsSet());
    // Taken and released by setup: the next waiter gets it in the ordinary way, not abandoned.
    EXPECT_EQ(waiter.TakeMutexOnAnotherThread(), static_cast<DWORD>(WAIT_OBJECT_0));
}

TEST(SetEvent, WithoutAWaiterNothingIsLeftBehind)
{
    const std::wstring name = UniqueName(L"PavexTestNobody");
    SignalCrossProcessEvent(name, 1000);
    const UniqueHandle mutex(OpenMutexW(SYNCHRONIZE, FALSE, CrossProcessMutexName(name).c_str()));
    EXPECT_FALSE(mutex);
}
} // namespace
