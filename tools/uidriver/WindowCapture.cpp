/*
 * Saves a window's screen rectangle as a 24-bit BMP file. It forces a repaint, waits, copies the
 * screen pixels into a compatible bitmap through a memory DC, then reads them back as bottom-up
 * DIB rows. The three holder structs release the screen DC, memory DC and bitmap on every return,
 * in reverse order. Whatever covers that rectangle on screen is what is captured.
 */
#include "WindowCapture.h"

#include <fstream>
#include <vector>

namespace
{
struct ScreenDc
{
    HDC dc = GetDC(nullptr);
    ~ScreenDc() { ReleaseDC(nullptr, dc); }
};

struct MemoryDc
{
    HDC dc;
    explicit MemoryDc(HDC compatible) : dc(CreateCompatibleDC(compatible)) {}
    ~MemoryDc() { DeleteDC(dc); }
};

struct Bitmap
{
    HBITMAP bitmap;
    Bitmap(HDC compatible, int width, int height) : bitmap(CreateCompatibleBitmap(compatible, width, height))
    {
    }
    ~Bitmap() { DeleteObject(bitmap); }
};

constexpr DWORD PaintPauseMs = 700; // a dialog paints its controls after it becomes visible
} // namespace

bool CaptureWindow(HWND window, const std::wstring& path)
{
    // RDW_UPDATENOW paints the window and its children before the call returns; the pause then
    // covers painting that arrives later.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Sleep(PaintPauseMs);
    RECT rect{};
    if (!GetWindowRect(window, &rect))
        return false;
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0)
        return false;

    const ScreenDc screen;
    const MemoryDc memory(screen.dc);
    const Bitmap bitmap(screen.dc, width, height);
    if (screen.dc == nullptr || memory.dc == nullptr || bitmap.bitmap == nullptr)
        return false;
    const HGDIOBJ previous = SelectObject(memory.dc, bitmap.bitmap);
    const bool copied =
        BitBlt(memory.dc, 0, 0, width, height, screen.dc, rect.left, rect.top, SRCCOPY) != FALSE;
    // The old bitmap goes back into the memory DC before GetDIBits, because GetDIBits needs the
    // bitmap not to be selected into a DC.
    SelectObject(memory.dc, previous);
    if (!copied)
        return false;

    BITMAPINFOHEADER header{};
    header.biSize = sizeof(header);
    header.biWidth = width;
    header.biHeight = height; // bottom-up, as BMP files store rows
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    // Each row is padded to a multiple of four bytes: a width of 101 gives 303 bytes, rounded up
    // to 304.
    const DWORD rowBytes = ((static_cast<DWORD>(width) * 3 + 3) / 4) * 4;
    std::vector<char> pixels(static_cast<size_t>(rowBytes) * height);
    if (GetDIBits(memory.dc, bitmap.bitmap, 0, height, pixels.data(), reinterpret_cast<BITMAPINFO*>(&header),
                  DIB_RGB_COLORS) != height)
        return false;

    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42; // "BM"
    // A 24-bit BI_RGB image has no colour table, so the pixels start right after the two headers.
    file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
    header.biSizeImage = static_cast<DWORD>(pixels.size());
    std::ofstream out(path.c_str(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof(file));
    out.write(reinterpret_cast<const char*>(&header), sizeof(header));
    out.write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
    return out.good();
}
