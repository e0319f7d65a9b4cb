/*
 * Ensures through the Service Control Manager that a named service is not disabled. It connects to
 * the manager and opens the service for configuration query and change. It then reads the
 * service's start type into a fixed buffer and switches the service to demand start only if it is
 * disabled. The unique handles close through ServiceHandleClose on every return after they are
 * created.
 */
#include "commands/WindowsService.h"

#include "logging/Log.h"

#include <windows.h>

#include <memory>
#include <vector>

namespace
{
constexpr wchar_t kCategory[] = L"StartWindowsService";
// A configuration that needs more than this many bytes makes the query fail, and the function
// returns false.
constexpr DWORD kConfigurationBufferSize = 8192;

// Deleter that lets std::unique_ptr own an SC_HANDLE.
struct ServiceHandleClose
{
    void operator()(SC_HANDLE handle) const { CloseServiceHandle(handle); }
};
using UniqueServiceHandle = std::unique_ptr<std::remove_pointer_t<SC_HANDLE>, ServiceHandleClose>;
} // namespace

bool StartWindowsService(const std::wstring& name)
{
    LOG_INFO(kCategory, L"Querying the configuration of the '%s' Windows Service ...", name.c_str());
    const UniqueServiceHandle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
    if (!manager)
    {
        LOG_ERROR(kCategory, L"Failed to open the Service Control Manager. Get last error returns 0x%X.",
                  GetLastError());
        return false;
    }
    const UniqueServiceHandle service(
        OpenServiceW(manager.get(), name.c_str(), SERVICE_QUERY_CONFIG | SERVICE_CHANGE_CONFIG));
    if (!service)
    {
        LOG_ERROR(kCategory, L"Failed to open the service '%s'. Get last error returns 0x%X.", name.c_str(),
                  GetLastError());
        return false;
    }
    std::vector<BYTE> buffer(kConfigurationBufferSize);
    auto* configuration = reinterpret_cast<QUERY_SERVICE_CONFIGW*>(buffer.data());
    DWORD needed = 0;
    if (!QueryServiceConfigW(service.get(), configuration, kConfigurationBufferSize, &needed))
    {
        LOG_ERROR(kCategory, L"Failed to query the service configuration. Get last error returns 0x%X.",
                  GetLastError());
        return false;
    }
    // Any start type other than disabled, such as automatic or demand start, is left alone and
    // counts as success.
    if (configuration->dwStartType != SERVICE_DISABLED)
    {
        LOG_INFO(kCategory, L"Service '%s' configuration is %d.", name.c_str(),
                 static_cast<int>(configuration->dwStartType));
        return true;
    }
    LOG_WARNING(
        kCategory,
        L"The '%s' service is disabled (SERVICE_DISABLED), setting to enabled (SERVICE_DEMAND_START).",
        name.c_str());
    // SERVICE_NO_CHANGE and the null arguments keep every other setting, so only the start type
    // changes.
    if (!ChangeServiceConfigW(service.get(), SERVICE_NO_CHANGE, SERVICE_DEMAND_START, SERVICE_NO_CHANGE,
                              nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr))
    {
        LOG_ERROR(kCategory, L"Failed to change the service configuration. Get last error returns 0x%X.",
                  GetLastError());
        return false;
    }
    return true;
}
