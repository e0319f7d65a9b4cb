/*
 * Pauses and resumes Windows Update's Automatic Updates through one COM object per client. Pause
 * creates the object lazily, after entering a COM apartment, and keeps it in m_updates for later
 * calls. Resume only uses an object that Pause created. Failed HRESULTs from Pause and Resume
 * themselves are logged and swallowed, while a failed creation goes through CHECK_HRESULT.
 */
#include "commands/system/WindowsUpdateClient.h"

#include "system/ComApartment.h"

#include "logging/Log.h"
#include "reporting/Errors.h"

namespace
{
constexpr CLSID AutomaticUpdatesClass = {
    0xBFE18E9C, 0x6D87, 0x4450, {0xB3, 0x7C, 0xE0, 0x2F, 0x0B, 0x37, 0x38, 0x03}};
// Every server context flag, so the object may be served in process, by a handler, or by a local
// or remote server.
constexpr DWORD AnyServerContext =
    CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;
} // namespace

void WindowsUpdateClient::Pause()
{
    if (!m_updates)
    {
        LOG_INFO("WindowsUpdateClient", L"Creating Automatic Updates object.");
        EnterComApartment();
        CHECK_HRESULT(::CoCreateInstance(AutomaticUpdatesClass, nullptr, AnyServerContext, InterfaceId,
                                         reinterpret_cast<void**>(&m_updates)));
    }
    LOG_INFO("WindowsUpdateClient", L"Calling Pause on Automatic Updates object.");
    const HRESULT result = m_updates->Pause();
    if (FAILED(result))
        LOG_ERROR("WindowsUpdateClient", L"Pause returned unexpected error code 0x%X.", result);
}

void WindowsUpdateClient::Resume()
{
    if (!m_updates)
    {
        LOG_ERROR("WindowsUpdateClient",
                  L"Resume called before Pause, Automatic Updates object not created, not resuming.");
        return;
    }
    LOG_INFO("WindowsUpdateClient", L"Calling Resume on Automatic Updates object.");
    const HRESULT result = m_updates->Resume();
    if (FAILED(result))
        LOG_ERROR("WindowsUpdateClient", L"Resume returned unexpected error code 0x%X.", result);
}
