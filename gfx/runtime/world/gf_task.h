// GfTask: a piece of work a game object runs every step until it reports itself finished;
// GfTaskListener: who is told when it does.
#pragma once

class GfTask;

class GfTaskListener {
public:
    virtual ~GfTaskListener() = default;
    // The task may be restarted here (finished cleared), which keeps it running.
    virtual void OnTaskFinished(GfTask*) {}
};

class GfTask {
public:
    virtual ~GfTask() = default;
    virtual void Update(float dt) = 0;
    // In the object's space, while the object renders.
    virtual void Draw() {}

    bool finished = false;
    GfTaskListener* listener = nullptr;  // not owned
};
