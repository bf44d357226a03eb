// The emitters' particles. The random draws happen in a fixed order, so a run of the engine's
// generators gives the same particles every time.
#include "game/skins/effect_emitters.h"

#include "gfx/core/gf_assets.h"
#include "gfx/core/gf_random.h"

namespace {

GfImage* LoadTexture(const char* path) {
    GfAssets* assets = GfAssets::Instance();
    return assets != nullptr && path != nullptr ? assets->GetImage(path) : nullptr;
}

// A sheet of no cells would divide by zero where the particle is drawn.
int32_t AtLeastOne(int32_t cells) {
    return cells < 1 ? 1 : cells;
}

// What both emitters are built with besides where their particles are born; then they start.
template <typename Emitter>
void SetUp(Emitter& e, float minSpeed, float maxSpeed, float minSize, float maxSize,
           float minLifetime, float maxLifetime, const char* texturePath, int32_t columns,
           int32_t rows) {
    e.texture = LoadTexture(texturePath);
    e.columns = AtLeastOne(columns);
    e.rows = AtLeastOne(rows);
    e.speedMin = minSpeed;
    e.speedMax = maxSpeed;
    e.sizeMin = minSize;
    e.sizeMax = maxSize;
    e.lifetimeMin = minLifetime;
    e.lifetimeMax = maxLifetime;
    e.Start();
}

// What both emitters give every particle after its place and motion: size, colour, turn,
// life and sprite, then the hand-over under layer key 0.
template <typename Emitter>
void Finish(const Emitter& e, GfParticle& p, IParticleContainer* container) {
    const float side = GfRandomFloat(e.sizeMin, e.sizeMax);
    p.size = GfVec2(side, side);
    p.colour = GfColorRGBA(255, 255, 255, 255);
    p.rotation = GfRandomFloat(e.rotationMin, e.rotationMax);
    p.angularVelocity = GfRandomFloat(e.angularVelocityMin, e.angularVelocityMax);
    p.lifetime = GfRandomFloat(e.lifetimeMin, e.lifetimeMax);
    p.image = e.texture;
    p.frameColumns = e.columns;
    p.frameRows = e.rows;
    p.frame = GfRandomInt(0, e.columns * e.rows - 1);
    container->AddParticle(0, p);
}

}  // namespace

ExplosionEmitter::ExplosionEmitter(const GfVec2& centerPoint, float radius, float minSpeed,
                                   float maxSpeed, float minSize, float maxSize, float minLifetime,
                                   float maxLifetime, const char* texturePath, int32_t sheetColumns,
                                   int32_t sheetRows, uint32_t rate, float stopSeconds)
    : GfParticleEmitter(rate), center(centerPoint), maxRadius(radius) {
    SetUp(*this, minSpeed, maxSpeed, minSize, maxSize, minLifetime, maxLifetime, texturePath,
          sheetColumns, sheetRows);
    StopAfter(stopSeconds);
}

void ExplosionEmitter::Emit(IParticleContainer* container) {
    if (container == nullptr) {
        return;
    }
    GfParticle p;
    GfVec2 direction;
    direction.x = GfRandomFloat(-1.0f, 1.0f);
    direction.y = GfRandomFloat(-1.0f, 1.0f);
    direction.Normalize();
    const GfVec2 offset = direction * GfRandomFloat(0.01f, maxRadius);
    p.velocity = offset.Normalized() * GfRandomFloat(speedMin, speedMax);
    p.damping = GfRandomFloat(0.92f, 0.97f);
    p.position = center + offset;
    Finish(*this, p, container);
}

RectEmitter::RectEmitter(const GfRect& area, const GfVec2& minDirection, const GfVec2& maxDirection,
                         float minSpeed, float maxSpeed, float minSize, float maxSize,
                         float minLifetime, float maxLifetime, const char* texturePath,
                         int32_t sheetColumns, int32_t sheetRows, uint32_t rate)
    : GfParticleEmitter(rate), rect(area), directionMin(minDirection), directionMax(maxDirection) {
    SetUp(*this, minSpeed, maxSpeed, minSize, maxSize, minLifetime, maxLifetime, texturePath,
          sheetColumns, sheetRows);
}

void RectEmitter::Emit(IParticleContainer* container) {
    if (container == nullptr) {
        return;
    }
    GfParticle p;
    p.position.x = GfRandomFloat(rect.x, rect.x + rect.w);
    p.position.y = GfRandomFloat(rect.y, rect.y + rect.h);
    GfVec2 direction;
    direction.x = GfRandomFloat(directionMin.x, directionMax.x);
    direction.y = GfRandomFloat(directionMin.y, directionMax.y);
    p.velocity = direction * GfRandomFloat(speedMin, speedMax);
    p.damping = GfRandomFloat(0.96f, 0.99f);
    Finish(*this, p, container);
}
