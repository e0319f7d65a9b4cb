#pragma once
// Tells which icon a message box shows by its pixels: the icon control is read back from the screen
// and compared with the candidates drawn here the way a static icon control draws them.

#include <windows.h>

#include <string>
#include <vector>

namespace e2e
{

struct IconCandidate
{
    std::wstring name;
    HICON icon = nullptr; // owned by the caller
};

// The icons a box of the program may show, loaded as the box's process loads them: "information",
// "warning", "error", "question" and "program" (icon 129 of PavexSetup.exe).
class KnownBoxIcons
{
  public:
    KnownBoxIcons();
    ~KnownBoxIcons();
    KnownBoxIcons(const KnownBoxIcons&) = delete;
    KnownBoxIcons& operator=(const KnownBoxIcons&) = delete;

    bool AllLoaded() const;
    const std::vector<IconCandidate>& Candidates() const { return m_candidates; }

  private:
    HMODULE m_program;
    std::vector<IconCandidate> m_candidates;
};

struct IconMatch
{
    std::wstring name;   // the nearest candidate; empty when nothing could be captured
    double distance = 0; // mean difference per colour channel, 0 to 255
};

// Waits at most timeoutMs for the icon control of `box` to show one of the candidates (distance at most
// `tolerance`) and returns the nearest candidate seen last.
IconMatch IdentifyBoxIcon(HWND box, const std::vector<IconCandidate>& candidates, DWORD timeoutMs,
                          double tolerance = 1.0);

} // namespace e2e
