#pragma once
// The tax utility's message boxes, captioned with the program's name.

#include "Messenger.h"

class TaxMessenger final : public Messenger {
public:
    void warning(const QString& text) override;
    void information(const QString& text) override;
    void error(const QString& text) override;
    bool confirm(const QString& text) override;
    Answer confirmOrCancel(const QString& text) override;
    void setBusy(bool busy) override;

private:
    int m_busyDepth = 0;
};
