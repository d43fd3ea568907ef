/*
 * Wraps event delivery so that a PellError or standard exception escaping an event handler goes to
 * the handler given at construction.
 */
#include "TrappingApplication.h"

#include "PellError.h"

TrappingApplication::TrappingApplication(int& argc, char** argv, UntrappedHandler untrapped)
    : QApplication(argc, argv), m_untrapped(std::move(untrapped))
{
}

bool TrappingApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const PellError& e) {
        m_untrapped(e.message());
    } catch (const std::exception& e) {
        m_untrapped(QString::fromLocal8Bit(e.what()));
    }
    // After a trapped exception the event counts as not handled.
    return false;
}
