// GfGameServices: the game's door to an online game-services provider. This system has none:
// the stub answers every test with false and its requests do nothing, but reporting progress
// still brings the save record's completion percentages up to date.
#pragma once

#include <cstdint>

#include "gfx/core/gf_list.h"
#include "gfx/core/gf_string.h"

class GfGameServices {
public:
    // A provider's notice for the game; nothing in this system queues one.
    struct Event {
        int32_t kind = 0;
        int32_t values[3] = {};
    };

    // A new stub with an empty queue, which becomes the instance; null when allocation fails.
    static GfGameServices* Create();
    // The one services object of the process: the last one made and not yet deleted; null
    // before the game makes it and after it is deleted. Callers test it.
    static GfGameServices* Instance();

    virtual ~GfGameServices();
    GfGameServices(const GfGameServices&) = delete;
    GfGameServices& operator=(const GfGameServices&) = delete;

    // The operations a provider would give meaning to; the stub's answers are false, nothing
    // is stored or submitted.
    virtual void ReservedAction() {}
    virtual bool IsSignedIn() { return false; }
    virtual bool IsAvailable() { return false; }
    virtual bool HasAchievements() { return false; }
    virtual bool HasLeaderboard() { return false; }
    virtual bool IsCloudSaveAvailable() { return false; }
    virtual bool CloudSave(const char* name, const void* data, int32_t size);
    virtual bool ReservedQuery(int32_t first, int32_t second);
    virtual void SubmitTotalScore(int32_t total);
    virtual void SubmitEpisodePercent(int32_t episode, int32_t percent);
    virtual void ShowLeaderboard() {}
    virtual void ShowAchievements() {}
    // Runs the completion rule on the save record (always; the caller saves it), then, when
    // signed in, submits the sum of the episode totals and the percentages of slots 0 to 8 that
    // are at most 100.
    virtual void ReportProgress();
    virtual int32_t ReservedCount(int32_t which);
    virtual GfString_c ReservedText(int32_t which);

protected:
    GfGameServices();

private:
    GfQueue<Event> events_;
};
