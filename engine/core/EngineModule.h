#pragma once

// An engine service that takes part in the frame (physics, rendering, audio, tweens, UI).
// The engine owns its modules and calls their stages in the frame order:
// Input → (pending Starts) → per fixed step: FixedUpdate, PhysicsStep → Update → routines →
// Tweens → scene loads → LateUpdate → PreRender → Render → end-of-frame routines → EndFrame.
class EngineModule {
public:
    virtual ~EngineModule() = default;

    // Polls platform input and dispatches pointer events.
    virtual void Input() {}
    // Advances the module by one fixed step of dt seconds, after FixedUpdate.
    virtual void PhysicsStep(float dt) {}
    // Advances tweens after the routines.
    virtual void Tweens() {}
    // Runs after LateUpdate, before drawing (e.g. interpolated poses, layout).
    virtual void PreRender() {}
    // Draws the frame.
    virtual void Render() {}
    // Runs after deferred destruction at the very end of the frame.
    virtual void EndFrame() {}
    // Lower values run first within a stage.
    virtual int Order() const { return 0; }
};
