#pragma once
// Once started, swallows user input (mouse, keys, wheel, touch, tablet, shortcuts,
// context menus) meant for an owner's object tree, whenever it is delivered: the waits
// of the shutdown defer such input, and it must never be acted on afterwards either.

#include <QEvent>
#include <QObject>

class UserInputBlocker : public QObject
{
    Q_OBJECT
public:
    // The blocker is owner's child; it filters the application's events once started.
    explicit UserInputBlocker(QObject* owner);

    void start();
    bool isActive() const { return active_; }

    static bool isUserInput(QEvent::Type type);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool belongsToOwner(const QObject* o) const;

    QObject* owner_;
    bool active_ = false;
};
