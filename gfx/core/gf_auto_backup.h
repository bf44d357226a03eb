// GfAutoBackup: a scope guard that captures a piece of render state and puts it back.
#pragma once

// T is a render-state class with Capture (copy the back-end's current state into the object)
// and Apply (make the object's state current again). The guard is a local of a drawing
// routine: whatever the routine changes in that state is undone when the guard goes out of
// scope, so nested guards restore in the reverse order of their making.
template <typename T>
class GfAutoBackup {
public:
    GfAutoBackup() { saved.Capture(); }
    virtual ~GfAutoBackup() { saved.Apply(); }

    // A copy would restore the same state twice.
    GfAutoBackup(const GfAutoBackup&) = delete;
    GfAutoBackup& operator=(const GfAutoBackup&) = delete;

protected:
    T saved;
};
