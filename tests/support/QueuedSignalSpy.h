#pragma once
// Records the emissions of a signal sent from another thread in the thread that creates
// the spy: each one arrives through a queued connection, so the list is only ever
// touched there and can be polled (QTRY_COMPARE(spy.count(), n)) without a data race.
// QSignalSpy appends in the emitting thread and is safe only within one thread.

#include <QList>
#include <QObject>
#include <QVariant>

class QueuedSignalSpy : public QObject
{
public:
    template <typename Sender, typename Owner, typename... Args>
    QueuedSignalSpy(const Sender* sender, void (Owner::*signal)(Args...))
    {
        QObject::connect(sender, signal, this, [this](Args... args) {
            emissions_.append(QVariantList{QVariant::fromValue(args)...});
        }, Qt::QueuedConnection);
    }

    // Emissions delivered to this thread so far, each with the signal's arguments.
    int count() const { return emissions_.size(); }
    const QVariantList& at(int i) const { return emissions_.at(i); }

private:
    QList<QVariantList> emissions_;
};
