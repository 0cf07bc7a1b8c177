// A state-machine animation controller: named states of a given length on layers, parameters
// the game sets (bools, triggers, floats, integers) and simple transition rules. It drives no
// bones itself: renderers and procedural poses read the current state and its normalized time.
// Time advances in Update by the frame's game time times `speed`, so a paused game (time scale
// 0) stands still.
#pragma once

#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace engine {

// 32-bit FNV-1a: the name hashes that state infos carry.
constexpr int AnimatorStringToHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return static_cast<int>(hash);
}

struct AnimatorStateInfo {
    int shortNameHash = 0;     // hash of the state's name; 0 when the layer has no state
    int fullPathHash = 0;      // hash of "<layer name>.<state name>"
    // Time in the state over its length: 0 at the start, 1 at the end of the first pass; it
    // goes on growing past 1, for looping states by one per loop.
    float normalizedTime = 0.0f;
    float length = 0.0f;       // seconds
    float speed = 1.0f;        // the state's own speed factor
    bool loop = false;

    bool IsName(std::string_view name) const {
        const int hash = AnimatorStringToHash(name);
        return shortNameHash != 0 && (hash == shortNameHash || hash == fullPathHash);
    }
};

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

// Switches `layer` to state `to` (from its start) when the rule holds, checked every frame
// after time has advanced. `from` empty means any state; a rule never restarts the state it
// leads to. With a parameter, the rule holds when its bool (a trigger: set; a number: non-zero)
// equals `value`; a trigger is consumed by the switch. With `exitTime` >= 0 it also waits for
// the state's normalized time to reach it; with neither it holds at once.
struct AnimatorTransition {
    std::string from;
    std::string parameter;
    bool value = true;
    std::string to;
    int layer = 0;
    float exitTime = -1.0f;
};

class Animator final : public Component {
public:
    static constexpr float kFromCurrent = -std::numeric_limits<float>::infinity();

    Animator();

    float speed = 1.0f;   // playback speed of every layer

    static int StringToHash(std::string_view name) { return AnimatorStringToHash(name); }

    // Layer 0, "Base Layer", always exists. Returns the new layer's index.
    int AddLayer(std::string name);
    int layerCount() const { return static_cast<int>(_layers.size()); }
    // The first state of a layer is where it starts. A length of 0 or less is refused with a
    // log line and taken as one frame (1/60 s); a state added twice keeps its first settings.
    void AddState(std::string name, float lengthSeconds, bool loop, int layer = 0, float stateSpeed = 1.0f);
    bool HasState(std::string_view name, int layer = 0) const;

    void AddParameter(std::string name, AnimatorControllerParameterType type);
    // Unknown names and wrong types get one log line per name and are ignored (reads give
    // false or 0).
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetTrigger(std::string_view name);     // stays set until a transition consumes it
    void ResetTrigger(std::string_view name);

    void AddTransition(AnimatorTransition transition);

    // Switches to `stateName` on `layer` (-1: the first layer that has it). From
    // `normalizedTime` when given; by default from the start, or from where it is when the
    // state is already current. An unknown state is one log line and changes nothing.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kFromCurrent);
    // No blending here: the same as Play.
    void CrossFade(std::string_view stateName, float durationSeconds, int layer = -1,
                   float normalizedTime = kFromCurrent);

    // An out-of-range layer gives an empty info (and one log line).
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    const std::string& CurrentStateName(int layer = 0) const;   // empty when none

protected:
    void Update() override;   // advances time, then applies transitions

private:
    struct State {
        std::string name;
        int hash = 0;
        int fullPathHash = 0;
        float length = 1.0f;
        float speed = 1.0f;
        bool loop = false;
    };
    // The per-frame fields first, with copies of the current state's speed and length, so that
    // advancing a layer reads one cache line instead of also the state's.
    struct Layer {
        int current = -1;
        float timeSeconds = 0.0f;   // into the current state, state speed applied
        float currentSpeed = 1.0f;  // states[current].speed
        float currentLength = 1.0f; // states[current].length
        std::string name;
        std::vector<State> states{};
    };
    struct Parameter {
        std::string name;
        AnimatorControllerParameterType type;
        float number = 0.0f;   // floats and integers
        bool flag = false;     // bools and triggers
    };

    Parameter* FindParameter(std::string_view name, AnimatorControllerParameterType type, const char* operation);
    const Parameter* FindParameter(std::string_view name, AnimatorControllerParameterType type,
                                   const char* operation) const;
    // A transition with its names resolved to indexes and the rest of what the per-frame
    // check reads copied beside them, so that the check compares ints in one small record.
    struct ResolvedTransition {
        int from = kAnyState;    // state index on the rule's layer; kAnyState or kNoState
        int to = kNoState;       // kNoState: Play by name reports the unknown state
        int parameter = kNoParameter;
        int layer = 0;
        float exitTime = -1.0f;
        bool value = true;
    };
    static constexpr int kAnyState = -1;
    static constexpr int kNoState = -2;
    static constexpr int kNoParameter = -1;
    static constexpr int kUnknownParameter = -2;

    int FindState(const Layer& layer, std::string_view name) const;
    void ResolveTransitions();
    void PlayIndex(int layer, int state, float normalizedTime);
    static void SetCurrent(Layer& layer, int state);
    void ReportOnce(const std::string& key, const std::string& line) const;

    // What Update reads first and together; thousands of animators each frame do not stay
    // in the cache.
    bool _resolvedStale = true;                  // states, parameters or rules were added
    std::vector<Layer> _layers;
    std::vector<ResolvedTransition> _resolved;   // parallel to _transitions
    std::vector<Parameter> _parameters;
    std::vector<AnimatorTransition> _transitions;
    mutable std::set<std::string> _reported;   // bad names already logged
};

}  // namespace engine
