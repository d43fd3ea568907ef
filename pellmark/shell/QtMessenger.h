#pragma once
// The program's Messenger: message boxes over the active window.

#include "Messenger.h"

class QtMessenger final : public Messenger {
public:
    void warning(const QString& text) override;
    void information(const QString& text) override;
    void error(const QString& text) override;
    bool confirm(const QString& text) override;
    Answer confirmOrCancel(const QString& text) override;
    void setBusy(bool busy) override;
    // The text window (TfrmShowMemo), a new one for each call.
    bool showText(TextWindowKind kind, const QStringList& lines, const QString& caption) override;

private:
    int m_busyDepth = 0;
};
