#pragma once
// Base of the program's modal dialogs: runs a dialog template and routes its messages to the object.

#include <windows.h>

class ModalDialog
{
  public:
    ModalDialog(const ModalDialog&) = delete;
    ModalDialog& operator=(const ModalDialog&) = delete;

    // Runs the dialog owned by the currently active window; returns the code passed to End.
    INT_PTR DoModal();

  protected:
    explicit ModalDialog(WORD templateId) : m_templateId(templateId) {}
    virtual ~ModalDialog() = default;

    // Returns true when the message was handled; `result` is then the dialog procedure's answer.
    virtual bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) = 0;

    HWND Window() const { return m_window; }
    void End(INT_PTR code) { EndDialog(m_window, code); }
    // Centres the dialog in the work area of its nearest monitor.
    void CenterInWorkArea();

  private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    WORD m_templateId;
    HWND m_window = nullptr;
};
