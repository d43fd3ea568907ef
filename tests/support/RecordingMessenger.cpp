/*
 * Records each message in the order shown and answers each question first from a queue of scripted
 * answers, then from an optional default, and otherwise fails the test. The constructor installs
 * this object as the messenger, and the destructor installs nullptr in its place. A whileShown
 * action runs after each entry is recorded and before the question is answered.
 */
#include "RecordingMessenger.h"

#include <QTest>

RecordingMessenger::RecordingMessenger()
{
    installMessenger(this);
}

RecordingMessenger::~RecordingMessenger()
{
    installMessenger(nullptr);
}

Messenger::Answer RecordingMessenger::next(const QString& question)
{
    // Each scripted answer is used once, in the order given; the default never runs out.
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    if (m_default)
        return *m_default;
    const QByteArray failure = "Question with no scripted answer: " + question.toUtf8();
    QTest::qFail(failure.constData(), __FILE__, __LINE__);
    return Answer::No;
}

void RecordingMessenger::record(const QString& kind, const QString& text, const QString& byDefault)
{
    m_entries.append({kind, text, byDefault});
    // The action sees the entry already appended, so it can act before the caller gets its answer.
    if (m_whileShown)
        m_whileShown(m_entries.last());
}

bool RecordingMessenger::confirm(const QString& text)
{
    record(QStringLiteral("confirm"), text, QStringLiteral("No"));
    // Only a scripted Yes gives true; No and Cancel both give false.
    return next(text) == Answer::Yes;
}

bool RecordingMessenger::confirmRequest(const QString& text)
{
    record(QStringLiteral("confirm"), text, QStringLiteral("Yes"));
    return next(text) == Answer::Yes;
}

// OK is scripted as Yes.
bool RecordingMessenger::confirmOkCancel(const QString& text)
{
    record(QStringLiteral("confirm"), text, QStringLiteral("OK"));
    return next(text) == Answer::Yes;
}

Messenger::Answer RecordingMessenger::confirmOrCancel(const QString& text)
{
    record(QStringLiteral("confirmOrCancel"), text);
    return next(text);
}

QStringList RecordingMessenger::texts() const
{
    QStringList all;
    for (const Entry& e : m_entries)
        all << e.text;
    return all;
}

QStringList RecordingMessenger::texts(const QString& kind) const
{
    QStringList some;
    for (const Entry& e : m_entries)
        if (e.kind == kind)
            some << e.text;
    return some;
}

bool RecordingMessenger::showText(TextWindowKind kind, const QStringList& lines, const QString& caption)
{
    m_lastTextKind = kind;
    // Text windows are recorded with no default answer, and the whileShown action does not run for
    // them.
    m_entries.append({QStringLiteral("text"), caption + QLatin1Char('\n') + lines.join(QLatin1Char('\n'))});
    // Only a ledger-summary window takes an answer from the script; any other kind returns false
    // without using one up.
    return usrIsLedgerSummary(kind) && next(caption) == Answer::Yes;
}
