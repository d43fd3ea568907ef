#pragma once
// The failure raised by inner steps of an operation. The operation that the
// user started catches it, shows its fixed text followed by what(), and writes
// the same to the error/action log.

#include <QString>
#include <stdexcept>

class PellError : public std::runtime_error {
public:
    explicit PellError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString& message() const noexcept { return m_message; }

private:
    QString m_message;
};
