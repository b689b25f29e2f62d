/*
 * Filters events at the application object and swallows user input whose target is the owner or
 * lies below it. Other events, and input for objects outside that tree, pass on.
 */
#include "UserInputBlocker.h"

#include <QCoreApplication>

UserInputBlocker::UserInputBlocker(QObject* owner)
    : QObject(owner), owner_(owner)
{
}

void UserInputBlocker::start()
{
    // A repeated call changes nothing. Without an application object the blocker stays inactive,
    // so a later call can still start it.
    if (active_ || !QCoreApplication::instance())
        return;
    active_ = true;
    QCoreApplication::instance()->installEventFilter(this);
}

bool UserInputBlocker::isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::ContextMenu:
    case QEvent::NativeGesture:
    case QEvent::Gesture:
        return true;
    default:
        return false;
    }
}

bool UserInputBlocker::belongsToOwner(const QObject* o) const
{
    // The walk begins at the object itself, so the owner counts as its own; child dialogs are
    // reached through their parent chain.
    for (; o; o = o->parent()) {
        if (o == owner_)
            return true;
    }
    return false;
}

bool UserInputBlocker::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true ends the event's delivery here.
    if (active_ && isUserInput(event->type()) && belongsToOwner(watched))
        return true;
    return QObject::eventFilter(watched, event);
}
