#include "RecordingMessenger.h"

RecordingMessenger::RecordingMessenger()
{
    installMessenger(this);
}

RecordingMessenger::~RecordingMessenger()
{
    installMessenger(nullptr);
}

Messenger::Answer RecordingMessenger::next()
{
    return m_answers.isEmpty() ? m_default : m_answers.takeFirst();
}

bool RecordingMessenger::confirm(const QString& text)
{
    m_entries.append({QStringLiteral("confirm"), text});
    if (m_whileAsking)
        m_whileAsking(text);
    return next() == Answer::Yes;
}

Messenger::Answer RecordingMessenger::confirmOrCancel(const QString& text)
{
    m_entries.append({QStringLiteral("confirmOrCancel"), text});
    if (m_whileAsking)
        m_whileAsking(text);
    return next();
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

bool RecordingMessenger::showText(int kind, const QStringList& lines, const QString& caption)
{
    m_lastTextKind = kind;
    m_entries.append({QStringLiteral("text"), caption + QLatin1Char('\n') + lines.join(QLatin1Char('\n'))});
    return next() == Answer::Yes;
}
