#include "system/ComApartment.h"

#include "reporting/Errors.h"

#include <objbase.h>

namespace
{
bool apartmentEntered = false;
} // namespace

void EnterComApartment()
{
    if (apartmentEntered)
        return;
    const HRESULT result = ::CoInitialize(nullptr);
    // A thread that is already in another apartment (a test's) can use COM as it is.
    if (result == RPC_E_CHANGED_MODE)
        return;
    CHECK_HRESULT(result);
    apartmentEntered = true;
}

ComApartmentScope::~ComApartmentScope()
{
    if (!apartmentEntered)
        return;
    apartmentEntered = false;
    ::CoUninitialize();
}
