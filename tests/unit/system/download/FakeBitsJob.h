/*
 * Implements IBackgroundCopyJob with public fields that a test sets before it hands the job to the
 * client, and later reads to see what the client did. Resume, Suspend, Complete and Cancel each
 * bump a counter and move `state`. GetState counts down `readsUntilTransferred` and switches the
 * job to transferred on the last read. SetNotifyInterface records each attach or detach and
 * answers with `attachResult`, but keeps no callback. Reference counting is pinned, so the job
 * must outlive every use the client makes of it.
 */
#pragma once
// A BITS job whose state and progress a test sets: it turns "transferred" after a given number of state
// reads, counts what is done to it, and never notifies anyone.

#include <windows.h>

#include <bits.h>

#include <atomic>
#include <cstring>
#include <vector>

class FakeBitsJob : public IBackgroundCopyJob
{
  public:
    // Starts suspended so that the client's first Resume moves it to transferring; a test can also
    // preset any other state, such as an error.
    std::atomic<BG_JOB_STATE> state{BG_JOB_STATE_SUSPENDED};
    // Only a positive count is ever decremented, so any value of zero or below leaves `state`
    // alone for good.
    std::atomic<int> readsUntilTransferred{-1}; // -1: never
    // Copied out whole by GetProgress; it starts all zero, and nothing in this class ever changes
    // it.
    BG_JOB_PROGRESS progress{};
    // Each counter goes up on every call, even when the call leaves `state` as it was, so a test
    // also sees repeated calls.
    std::atomic<int> resumes{0}, suspends{0}, completes{0}, cancels{0};
    // The default of E_NOTIMPL makes every attach and detach answer as refused unless a test sets
    // S_OK.
    HRESULT attachResult = E_NOTIMPL;   // what attaching a notification answers
    std::vector<bool> notifyInterfaces; // each attach: true for a callback, false for none

    // Every interface ID is refused and the out pointer is cleared, so a client that asks the job
    // for any other interface gets E_NOINTERFACE.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Both counts stay fixed at 1 and nothing is deleted, so the object's lifetime is its owner's
    // scope, not the client's Release calls.
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    // Only a suspended job starts transferring; from error, transferred or cancelled the call is
    // counted but the state is kept, so a job preset to error stays in error.
    HRESULT STDMETHODCALLTYPE Resume() override
    {
        ++resumes;
        if (state == BG_JOB_STATE_SUSPENDED)
            state = BG_JOB_STATE_TRANSFERRING;
        return S_OK;
    }
    // Overwrites any state, including transferred or cancelled.
    HRESULT STDMETHODCALLTYPE Suspend() override
    {
        ++suspends;
        state = BG_JOB_STATE_SUSPENDED;
        return S_OK;
    }
    // Acknowledged is set whatever the job was before, so tests check the counter to tell whether
    // completing was right.
    HRESULT STDMETHODCALLTYPE Complete() override
    {
        ++completes;
        state = BG_JOB_STATE_ACKNOWLEDGED;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Cancel() override
    {
        ++cancels;
        state = BG_JOB_STATE_CANCELLED;
        return S_OK;
    }
    // Example with a count of 2: the first read returns the current state and leaves 1; the second
    // read sets transferred, overriding even suspended, and leaves 0; later reads return whatever
    // was last written.
    HRESULT STDMETHODCALLTYPE GetState(BG_JOB_STATE* value) override
    {
        if (readsUntilTransferred > 0 && --readsUntilTransferred == 0)
            state = BG_JOB_STATE_TRANSFERRED;
        *value = state;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetProgress(BG_JOB_PROGRESS* value) override
    {
        *value = progress;
        return S_OK;
    }
    // The name is allocated with CoTaskMemAlloc, as COM requires for returned strings, so the
    // caller frees it with CoTaskMemFree; sizeof covers the terminator, so the copy ends with it.
    HRESULT STDMETHODCALLTYPE GetDisplayName(LPWSTR* value) override
    {
        static const wchar_t name[] = L"Fake.bin";
        *value = static_cast<LPWSTR>(CoTaskMemAlloc(sizeof(name)));
        std::memcpy(*value, name, sizeof(name));
        return S_OK;
    }

    // Not used by the client on a job it is given.
    HRESULT STDMETHODCALLTYPE AddFileSet(ULONG, BG_FILE_INFO*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE AddFile(LPCWSTR, LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFiles(IEnumBackgroundCopyFiles**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetId(GUID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetType(BG_JOB_TYPE*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTimes(BG_JOB_TIMES*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetError(IBackgroundCopyError**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetOwner(LPWSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetDisplayName(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetDescription(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDescription(LPWSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetPriority(BG_JOB_PRIORITY) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetPriority(BG_JOB_PRIORITY*) override { return E_NOTIMPL; }
    // Accepts any flags, so setting notify flags never fails on the client's side, unlike the
    // E_NOTIMPL members around it.
    HRESULT STDMETHODCALLTYPE SetNotifyFlags(ULONG) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetNotifyFlags(ULONG*) override { return E_NOTIMPL; }
    // Attach and detach both land here and get the same answer; with S_OK, a client that attaches
    // and then detaches leaves {true, false}. The pointer is neither kept nor AddRef'd, so no
    // notification is ever delivered.
    HRESULT STDMETHODCALLTYPE SetNotifyInterface(IUnknown* callback) override
    {
        notifyInterfaces.push_back(callback != nullptr);
        return attachResult;
    }
    HRESULT STDMETHODCALLTYPE GetNotifyInterface(IUnknown**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetMinimumRetryDelay(ULONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMinimumRetryDelay(ULONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetNoProgressTimeout(ULONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetNoProgressTimeout(ULONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetErrorCount(ULONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetProxySettings(BG_JOB_PROXY_USAGE, const WCHAR*, const WCHAR*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetProxySettings(BG_JOB_PROXY_USAGE*, LPWSTR*, LPWSTR*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE TakeOwnership() override { return E_NOTIMPL; }
};
