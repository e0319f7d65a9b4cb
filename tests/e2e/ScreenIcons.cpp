/*
 * Finds which icon a message box shows by comparing pixels. It locates the box's icon control and
 * copies that control's client area from the screen. It then draws each candidate icon at the same
 * size over the same background and keeps the one with the lowest mean per-channel difference.
 * Capture and comparison repeat every 50 ms until a match falls within the tolerance or the
 * deadline passes. KnownBoxIcons supplies the four standard system icons and the setup program's
 * own icon from its resources.
 */
#include "ScreenIcons.h"

#include "SetupHarness.h"

#include <cstdint>
#include <cstdlib>

namespace e2e
{
namespace
{

// Tried in order; the first control the box has is used.
constexpr int kIconControlIds[] = {0x14, 0x440}; // Windows' message box template, Wine's

// A 32-bit top-down bitmap selected into a memory DC.
class Canvas
{
  public:
    // The negative height makes the bitmap top-down, so row 0 is the top row, matching Pixel's y *
    // width + x indexing.
    Canvas(int width, int height) : m_width(width), m_height(height), m_dc(CreateCompatibleDC(nullptr))
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        // If CreateDIBSection fails, bits stays null and Valid() returns false, which callers
        // check before any drawing.
        m_bits = static_cast<const std::uint32_t*>(bits);
        // The previous object is kept so the destructor can select it back before deleting the
        // bitmap, because GDI will not delete a bitmap still selected into a DC.
        m_previous = SelectObject(m_dc, m_bitmap);
    }
    ~Canvas()
    {
        SelectObject(m_dc, m_previous);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    // A copy would free the same DC and bitmap twice.
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC Dc() const { return m_dc; }
    bool Valid() const { return m_bits != nullptr; }
    // The mask drops the top byte and leaves 0x00RRGGBB, the DIB's blue-green-red layout read as
    // one 32-bit number.
    std::uint32_t Pixel(int x, int y) const { return m_bits[y * m_width + x] & 0xFFFFFF; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

  private:
    int m_width;
    int m_height;
    HDC m_dc;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_previous = nullptr;
    const std::uint32_t* m_bits = nullptr;
};

HWND IconControl(HWND box)
{
    for (const int id : kIconControlIds)
    {
        if (const HWND control = GetDlgItem(box, id))
            return control;
    }
    return nullptr;
}

// The client origin is converted to screen coordinates and copied from the screen DC, so whatever
// is on top at that spot is captured. GdiFlush makes sure the bits are written before they are
// read through the raw pointer.
bool CaptureClientArea(HWND window, Canvas& canvas)
{
    POINT origin{0, 0};
    if (!ClientToScreen(window, &origin))
        return false;
    const HDC screen = GetDC(nullptr);
    const bool copied = BitBlt(canvas.Dc(), 0, 0, canvas.Width(), canvas.Height(), screen, origin.x, origin.y,
                               SRCCOPY) != FALSE;
    ReleaseDC(nullptr, screen);
    GdiFlush();
    return copied;
}

// Mean absolute difference per colour channel, from 0 to 255. Both canvases must be the same size;
// Nearest makes them so. For example, with one pixel where p=0x0000FF and q=0: 255 / 3 = 85.
double Distance(const Canvas& a, const Canvas& b)
{
    double sum = 0;
    for (int y = 0; y < a.Height(); ++y)
    {
        for (int x = 0; x < a.Width(); ++x)
        {
            const std::uint32_t p = a.Pixel(x, y);
            const std::uint32_t q = b.Pixel(x, y);
            for (int shift = 0; shift < 24; shift += 8)
                sum +=
                    std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF));
        }
    }
    return sum / (3.0 * a.Width() * a.Height());
}

// As a static icon control paints: its background, then the icon stretched over the client area.
void DrawCandidate(Canvas& canvas, HICON icon, std::uint32_t background)
{
    // The 0x00RRGGBB background is unpacked into RGB()'s separate channels.
    const HBRUSH brush =
        CreateSolidBrush(RGB((background >> 16) & 0xFF, (background >> 8) & 0xFF, background & 0xFF));
    const RECT all{0, 0, canvas.Width(), canvas.Height()};
    FillRect(canvas.Dc(), &all, brush);
    DeleteObject(brush);
    // The icon is stretched to the control's client size, as the control itself stretches it.
    DrawIconEx(canvas.Dc(), 0, 0, icon, canvas.Width(), canvas.Height(), 0, nullptr, DI_NORMAL);
    GdiFlush();
}

// The start distance of 256 lies above the largest possible distance of 255, so the first
// candidate that draws replaces it. Ties keep the earlier candidate because the comparison is
// strict.
IconMatch Nearest(const Canvas& shown, const std::vector<IconCandidate>& candidates)
{
    IconMatch best;
    best.distance = 256;
    // The corners of the standard icons are transparent: the control's background shows there.
    const std::uint32_t background = shown.Pixel(0, 0);
    for (const IconCandidate& candidate : candidates)
    {
        Canvas drawn(shown.Width(), shown.Height());
        if (!drawn.Valid())
            continue;
        DrawCandidate(drawn, candidate.icon, background);
        const double distance = Distance(shown, drawn);
        if (distance < best.distance)
            best = {candidate.name, distance};
    }
    return best;
}

} // namespace

// The setup program is loaded as a data and image-resource file only, so its icon can be read
// without running its code. If loading fails, the "program" candidate is null and AllLoaded()
// reports it.
KnownBoxIcons::KnownBoxIcons()
    : m_program(LoadLibraryExW(SetupExePath().c_str(), nullptr,
                               LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE))
{
    m_candidates = {
        {L"information", LoadIconW(nullptr, IDI_INFORMATION)},
        {L"warning", LoadIconW(nullptr, IDI_WARNING)},
        {L"error", LoadIconW(nullptr, IDI_ERROR)},
        {L"question", LoadIconW(nullptr, IDI_QUESTION)},
        {L"program", m_program ? LoadIconW(m_program, MAKEINTRESOURCEW(129)) : nullptr},
    };
}

KnownBoxIcons::~KnownBoxIcons()
{
    if (m_program)
        FreeLibrary(m_program);
}

// Lets a test check that every candidate loaded before trusting a match.
bool KnownBoxIcons::AllLoaded() const
{
    for (const IconCandidate& candidate : m_candidates)
    {
        if (!candidate.icon)
            return false;
    }
    return true;
}

// With no icon control, or an empty client area, it returns a default IconMatch at once. The
// control's size is read once, and a fresh canvas is made for each attempt. The do-while makes at
// least one attempt even when timeoutMs is 0. On timeout it returns the last attempt's match,
// which may be over tolerance, so the caller must check distance.
IconMatch IdentifyBoxIcon(HWND box, const std::vector<IconCandidate>& candidates, DWORD timeoutMs,
                          double tolerance)
{
    const HWND control = IconControl(box);
    RECT client{};
    if (!control || !GetClientRect(control, &client) || client.right <= 0 || client.bottom <= 0)
        return {};
    IconMatch match;
    // GetTickCount64 does not wrap, so the deadline comparison stays correct during long uptimes.
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    do
    {
        Canvas shown(client.right, client.bottom);
        if (shown.Valid() && CaptureClientArea(control, shown))
        {
            match = Nearest(shown, candidates);
            if (match.distance <= tolerance)
                break;
        }
        Sleep(50);
    } while (GetTickCount64() < deadline);
    return match;
}

} // namespace e2e
