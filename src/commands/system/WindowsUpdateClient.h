#pragma once
// Windows Update's Automatic Updates, held off while setup runs. One client lives for a whole run, so a
// `windows-update-resume` reaches the object that `windows-update-pause` created.

#include <windows.h>

#include <wuapi.h>

#include <comdef.h>

class WindowsUpdateClient
{
  public:
    // Creates the Automatic Updates object on first use (a failure is raised) and pauses it.
    void Pause();
    // Resumes the object that Pause created; without one there is nothing to resume (logged).
    void Resume();

  private:
    static constexpr IID InterfaceId = {
        0x673425BF, 0xC082, 0x4C7C, {0xBD, 0xFD, 0x56, 0x94, 0x64, 0xB8, 0xE0, 0xCE}};
    _com_ptr_t<_com_IIID<IAutomaticUpdates, &InterfaceId>> m_updates;
};
