#pragma once
// The application object of both programs: a failure that no window or
// command handled, raised while Qt delivers an event, reaches the program's
// own handler (error box and log line) instead of ending the program.

#include <QApplication>
#include <functional>

class TrappingApplication : public QApplication {
public:
    using UntrappedHandler = std::function<void(const QString& message)>;

    TrappingApplication(int& argc, char** argv, UntrappedHandler untrapped);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    UntrappedHandler m_untrapped;
};
