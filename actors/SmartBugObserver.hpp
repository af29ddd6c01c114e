#pragma once

/// Watches the ladybugs' updates with the values the update has worked out anyway, for
/// measurements of a run; it may not change the ladybug. None is attached in the program.
class SmartBugObserver {
public:
    virtual ~SmartBugObserver() = default;

    /// A ladybug reached its target; `firstBite` when no ladybug had eaten the item yet.
    virtual void ate(bool firstBite) = 0;

    /// A ladybug with energy and a target moved for `seconds`: its distances to the target
    /// before and after the move (px), and whether a hazard was within reach before it.
    virtual void moved(double targetBefore, double targetAfter, float seconds, bool nearHazard) = 0;
};
