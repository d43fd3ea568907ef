#pragma once
// A Messenger for tests: records every message with its kind and answers
// questions from a script (Yes when the script runs out, unless told).

#include "Messenger.h"

#include <QStringList>
#include <QList>
#include <functional>

class RecordingMessenger final : public Messenger {
public:
    RecordingMessenger();   // installs itself
    ~RecordingMessenger() override;  // restores the silent messenger

    struct Entry {
        QString kind;  // "warning", "information", "error", "confirm", "confirmOrCancel"
        QString text;
    };

    void warning(const QString& text) override { record(QStringLiteral("warning"), text); }
    void information(const QString& text) override { record(QStringLiteral("information"), text); }
    void error(const QString& text) override { record(QStringLiteral("error"), text); }
    bool confirm(const QString& text) override;
    Answer confirmOrCancel(const QString& text) override;
    // Recorded as kind "text": the caption, a line break, then the lines.
    bool showText(int kind, const QStringList& lines, const QString& caption) override;
    int lastTextKind() const { return m_lastTextKind; }

    // Answers for the coming questions, in order.
    void answer(std::initializer_list<Answer> answers) { m_answers.append(answers); }
    void setDefaultAnswer(Answer a) { m_default = a; }
    // Runs while each message or question is up, as the treasurer or the
    // other program might act before it is answered (plugging a stick in,
    // writing a table).
    void whileShown(std::function<void(const Entry&)> action) { m_whileShown = std::move(action); }

    const QList<Entry>& entries() const { return m_entries; }
    QStringList texts() const;
    QStringList texts(const QString& kind) const;
    void clear() { m_entries.clear(); }

private:
    Answer next();
    void record(const QString& kind, const QString& text);
    std::function<void(const Entry&)> m_whileShown;
    QList<Entry> m_entries;
    QList<Answer> m_answers;
    Answer m_default = Answer::Yes;
    int m_lastTextKind = 0;
};
