#pragma once
// A Messenger for tests: records every message with its kind and answers
// questions from a script. A question the script does not answer fails the
// test, naming the question, so that a test never passes on an answer
// nobody chose; a test that deliberately answers every question alike says
// so with setDefaultAnswer.

#include "Messenger.h"

#include <QStringList>
#include <QList>
#include <functional>
#include <optional>

class RecordingMessenger final : public Messenger {
public:
    RecordingMessenger();   // installs itself
    ~RecordingMessenger() override;  // restores the silent messenger

    struct Entry {
        QString kind;  // "warning", "information", "error", "confirm", "confirmOrCancel"
        QString text;
        // For a Yes/No question, the answer Enter gives: "No", "Yes" or "OK"
        // (put with OK and Cancel).
        QString byDefault = {};
    };

    void warning(const QString& text) override { record(QStringLiteral("warning"), text); }
    void information(const QString& text) override { record(QStringLiteral("information"), text); }
    void error(const QString& text) override { record(QStringLiteral("error"), text); }
    bool confirm(const QString& text) override;
    bool confirmRequest(const QString& text) override;
    bool confirmOkCancel(const QString& text) override;
    Answer confirmOrCancel(const QString& text) override;
    // Recorded as kind "text": the caption, a line break, then the lines.
    bool showText(TextWindowKind kind, const QStringList& lines, const QString& caption) override;
    std::optional<TextWindowKind> lastTextKind() const { return m_lastTextKind; }

    // Answers for the coming questions, in order.
    void answer(std::initializer_list<Answer> answers) { m_answers.append(answers); }
    // The answer to every question once the script has run out, instead of
    // a failed test.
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
    // The next scripted answer; without one, the default, or a failed test
    // naming the question (and No, the answer that changes nothing).
    Answer next(const QString& question);
    void record(const QString& kind, const QString& text, const QString& byDefault = {});
    std::function<void(const Entry&)> m_whileShown;
    QList<Entry> m_entries;
    QList<Answer> m_answers;
    std::optional<Answer> m_default;
    std::optional<TextWindowKind> m_lastTextKind;
};
