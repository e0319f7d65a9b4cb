#pragma once
// The language choice of a user's first run (dialog template 134).

#include "ui/MessageIds.h"
#include "ui/ModalDialog.h"

class CLanguageDlg : public ModalDialog
{
  public:
    explicit CLanguageDlg(LANGID language);

    // The language of the selected entry (the initial one until the user changes the selection).
    LANGID Language() const { return m_language; }

  protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;

  private:
    void OnInitDialog();
    void AddLanguage(MessageId nameMessage, LANGID language);
    void OnSelChange();

    LANGID m_language;
};
