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

    void warning(const QString& text) override { m_entries.append({QStringLiteral("warning"), text}); }
    void information(const QString& text) override { m_entries.append({QStringLiteral("information"), text}); }
    void error(const QString& text) override { m_entries.append({QStringLiteral("error"), text}); }
    bool confirm(const QString& text) override;
    Answer confirmOrCancel(const QString& text) override;
    // Recorded as kind "text": the caption, a line break, then the lines.
    bool showText(int kind, const QStringList& lines, const QString& caption) override;
    int lastTextKind() const { return m_lastTextKind; }

    // Runs while each question (confirm, confirmOrCancel) is open, as the
    // treasurer or the other program might act before answering.
    void setWhileAsking(std::function<void(const QString& question)> action) { m_whileAsking = std::move(action); }

    // Answers for the coming questions, in order.
    void answer(std::initializer_list<Answer> answers) { m_answers.append(answers); }
    void setDefaultAnswer(Answer a) { m_default = a; }

    const QList<Entry>& entries() const { return m_entries; }
    QStringList texts() const;
    QStringList texts(const QString& kind) const;
    void clear() { m_entries.clear(); }

private:
    Answer next();
    std::function<void(const QString&)> m_whileAsking;
    QList<Entry> m_entries;
    QList<Answer> m_answers;
    Answer m_default = Answer::Yes;
    int m_lastTextKind = 0;
};
