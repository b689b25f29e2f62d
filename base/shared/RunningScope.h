#pragma once
// Marks something running for as long as a scope lasts, whichever way the scope is left:
// a flag (set, then cleared), a count of nested runs (raised, then lowered again), or an
// object that keeps its own nesting through enter() and leave().

#include <type_traits>

template <class Marker>
class RunningScope
{
public:
    explicit RunningScope(Marker& marker) : marker_(marker)
    {
        if constexpr (std::is_same_v<Marker, bool>)
            marker_ = true;
        else if constexpr (std::is_integral_v<Marker>)
            ++marker_;
        else
            marker_.enter();
    }

    ~RunningScope()
    {
        if constexpr (std::is_same_v<Marker, bool>)
            marker_ = false;
        else if constexpr (std::is_integral_v<Marker>)
            --marker_;
        else
            marker_.leave();
    }

    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;

private:
    Marker& marker_;
};
