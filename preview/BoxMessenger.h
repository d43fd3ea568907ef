#pragma once
// Message boxes over the active window, captioned with the program's name,
// and the wait cursor while a long step runs: the Messenger both programs
// show the treasurer. A program adds what only it has (the main program's
// text window) by deriving from it.

#include "Messenger.h"

class BoxMessenger : public Messenger {
public:
    explicit BoxMessenger(QString caption) : m_caption(std::move(caption)) {}

    void warning(const QString& text) override;
    void information(const QString& text) override;
    void error(const QString& text) override;
    bool confirm(const QString& text) override;
    bool confirmRequest(const QString& text) override;
    bool confirmOkCancel(const QString& text) override;
    Answer confirmOrCancel(const QString& text) override;
    void setBusy(bool busy) override;

private:
    QString m_caption;
    int m_busyDepth = 0;
};
