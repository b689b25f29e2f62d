// The guard that marks something running for a scope: a flag, a count of nested runs
// and an object's own nesting, left whichever way the scope ends.

#include <QtTest>

#include "RunningScope.h"

namespace {
// Records the calls a guard makes on it.
struct Nesting
{
    void enter() { calls << QStringLiteral("enter"); }
    void leave() { calls << QStringLiteral("leave"); }
    QStringList calls;
};

// Returns from inside the scope, as the guarded operations do; `seen` gets the marker's
// value there.
template <class Marker>
bool returnFromScope(Marker& marker, Marker* seen)
{
    const RunningScope scope(marker);
    *seen = marker;
    return true;
}
}

class TestRunningScope : public QObject
{
    Q_OBJECT
private slots:
    void flag();
    void count();
    void nestingObject();
};

void TestRunningScope::flag()
{
    bool running = false;
    {
        const RunningScope scope(running);
        QVERIFY(running);
    }
    QVERIFY(!running);
    bool seen = false;
    QVERIFY(returnFromScope(running, &seen));
    QVERIFY(seen);
    QVERIFY(!running);
}

void TestRunningScope::count()
{
    int running = 0;
    {
        const RunningScope outer(running);
        QCOMPARE(running, 1);
        {
            const RunningScope inner(running);
            QCOMPARE(running, 2);
        }
        QCOMPARE(running, 1);
    }
    QCOMPARE(running, 0);
    int seen = 0;
    QVERIFY(returnFromScope(running, &seen));
    QCOMPARE(seen, 1);
    QCOMPARE(running, 0);
}

void TestRunningScope::nestingObject()
{
    Nesting nesting;
    {
        const RunningScope outer(nesting);
        QCOMPARE(nesting.calls, QStringList{QStringLiteral("enter")});
        const RunningScope inner(nesting);
    }
    QCOMPARE(nesting.calls, (QStringList{"enter", "enter", "leave", "leave"}));
}

QTEST_APPLESS_MAIN(TestRunningScope)
#include "tst_running_scope.moc"
