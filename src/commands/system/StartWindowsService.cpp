/*
 * Lets a disabled Windows service be started again by switching its start type to manual start.
 * StartWindowsService opens the Service Control Manager and the service with query and change
 * rights, reads the configuration and changes only the start type; a service that is not disabled
 * is left as it is. UniqueServiceHandle closes both handles on every return.
 * RunCommandStartWindowsService turns a false result into an abort only when the line asks for
 * one.
 */
#include "commands/system/StartWindowsService.h"

#include "engine/Keywords.h"
#include "engine/ScriptLine.h"
#include "engine/SetupEngine.h"
#include "logging/Log.h"
#include "platform/UniqueHandle.h"
#include "ui/MessageIds.h"
#include "ui/Messages.h"

#include <windows.h>

#include <vector>

namespace
{
constexpr char Category[] = "StartWindowsService";
// A fixed buffer: a configuration larger than this makes the query fail, and StartWindowsService
// returns false.
constexpr DWORD ConfigurationBufferBytes = 8192;

struct ServiceHandleTraits
{
    using Type = SC_HANDLE;
    static Type Invalid() { return nullptr; }
    static bool IsValid(Type h) { return h != nullptr; }
    static void Close(Type h) { ::CloseServiceHandle(h); }
};
using UniqueServiceHandle = UniqueResource<ServiceHandleTraits>;
} // namespace

bool StartWindowsService(const std::wstring& serviceName)
{
    LOG_INFO(Category, L"Querying the configuration of the '%s' Windows Service ...", serviceName.c_str());
    // Connect access is enough to open a service by name.
    const UniqueServiceHandle manager(::OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
    if (!manager)
    {
        LOG_ERROR(Category, L"Failed to open the Service Control Manager. Get last error returns 0x%X.",
                  ::GetLastError());
        return false;
    }
    // The change right is requested even for a service that turns out to be enabled. A caller
    // without that right therefore fails here for every service.
    const UniqueServiceHandle service(
        ::OpenServiceW(manager.Get(), serviceName.c_str(), SERVICE_QUERY_CONFIG | SERVICE_CHANGE_CONFIG));
    if (!service)
    {
        LOG_ERROR(Category, L"Failed to open the service '%s'. Get last error returns 0x%X.",
                  serviceName.c_str(), ::GetLastError());
        return false;
    }

    // DWORD elements keep the configuration aligned.
    std::vector<DWORD> buffer(ConfigurationBufferBytes / sizeof(DWORD));
    auto* const configuration = reinterpret_cast<QUERY_SERVICE_CONFIGW*>(buffer.data());
    // The size reported on failure is received but not used, since the buffer is never grown.
    DWORD needed = 0;
    if (!::QueryServiceConfigW(service.Get(), configuration, ConfigurationBufferBytes, &needed))
    {
        LOG_ERROR(Category, L"Failed to query the service configuration. Get last error returns 0x%X.",
                  ::GetLastError());
        return false;
    }
    // Any start type other than disabled counts as startable and is left untouched. The log shows
    // it as a number, for example 3 for SERVICE_DEMAND_START.
    if (configuration->dwStartType != SERVICE_DISABLED)
    {
        LOG_INFO(Category, L"Service '%s' configuration is %d.", serviceName.c_str(),
                 static_cast<int>(configuration->dwStartType));
        return true;
    }
    LOG_WARNING(
        Category,
        L"The '%s' service is disabled (SERVICE_DISABLED), setting to enabled (SERVICE_DEMAND_START).",
        serviceName.c_str());
    // SERVICE_NO_CHANGE for service type and error control, and null for every other field, change
    // only the start type.
    if (!::ChangeServiceConfigW(service.Get(), SERVICE_NO_CHANGE, SERVICE_DEMAND_START, SERVICE_NO_CHANGE,
                                nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr))
    {
        LOG_ERROR(Category, L"Failed to change the service configuration. Get last error returns 0x%X.",
                  ::GetLastError());
        return false;
    }
    return true;
}

void RunCommandStartWindowsService(SetupEngine& engine, ScriptLine& line)
{
    // The abort flag is read only after a failure. Without abort-on-failure, a failure still marks
    // the line success.
    if (StartWindowsService(line.Get(Params::Name)) || !line.IsYes(Params::AbortOnFailure))
    {
        line.Set(Params::Result, Words::Success);
        return;
    }
    const std::wstring& message = line.Get(Params::Message);
    // An empty message skips the box, but the run is still flagged to abort.
    if (!message.empty())
        PavexMessageBox(line.Get(Params::Title), message, line.Get(Params::Icon), BoxStyleDefault);
    // Only flagged on the engine here; acting on it is left to the caller.
    engine.outcome.abort = true;
    line.Set(Params::Result, Words::Failure);
}
