#pragma once
// The main program's Messenger: the shared message boxes under the
// program's title, and the text window for summaries.

#include "BoxMessenger.h"

class QtMessenger final : public BoxMessenger {
public:
    QtMessenger();
    // The text window (TfrmShowMemo), a new one for each call.
    bool showText(TextWindowKind kind, const QStringList& lines, const QString& caption) override;
};
