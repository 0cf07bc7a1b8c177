/*
 * Keeps a clock and a current state for each layer and switches states by direct calls or by
 * rules. Setup calls append layers, states, parameters and rules and mark the resolved rule table
 * stale; the next Update rebuilds it, so a rule may be added before the things it names. Update
 * first advances the clocks, then tests the rules in the order they were added against the values
 * the setters left. Play and rules that fire both switch through PlayIndex.
 */
#include "engine/anim/animator.h"

#include <cmath>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

namespace {
constexpr float kShortestStateSeconds = 1.0f / 60.0f;

const char* TypeName(AnimatorControllerParameterType type) {
    switch (type) {
        case AnimatorControllerParameterType::Float: return "float";
        case AnimatorControllerParameterType::Int: return "integer";
        case AnimatorControllerParameterType::Bool: return "bool";
        case AnimatorControllerParameterType::Trigger: return "trigger";
    }
    return "?";
}
}  // namespace

Animator::Animator() { _layers.push_back(Layer{.name = "Base Layer"}); }

// insert tells whether the key was new, so a bad name used every frame logs once per animator. The
// set is mutable because const getters report too. A parameter missing for both a setter and a
// rule shares one key, so only the first is logged.
void Animator::ReportOnce(const std::string& key, const std::string& line) const {
    if (_reported.insert(key).second) Log(line);
}

int Animator::AddLayer(std::string name) {
    _layers.push_back(Layer{.name = std::move(name)});
    _resolvedStale = true;
    return layerCount() - 1;
}

void Animator::AddState(std::string name, float lengthSeconds, bool loop, int layer, float stateSpeed) {
    if (layer < 0 || layer >= layerCount()) {
        Log("Animator.AddState: no layer " + std::to_string(layer) + " for state " + name);
        return;
    }
    Layer& target = _layers[layer];
    if (FindState(target, name) >= 0) return;
    // The negated comparison also catches NaN, and the second test infinity. Stored lengths are
    // therefore positive and finite, which the divisions by length in Update and
    // GetCurrentAnimatorStateInfo rely on.
    if (!(lengthSeconds > 0.0f) || !std::isfinite(lengthSeconds)) {
        Log("Animator.AddState: length must be above 0 for state " + name);
        lengthSeconds = kShortestStateSeconds;
    }
    State state;
    // Both hashes must be taken before the name is moved from below. A state Run on the first
    // layer gets the full path "Base Layer.Run".
    state.hash = AnimatorStringToHash(name);
    state.fullPathHash = AnimatorStringToHash(target.name + "." + name);
    state.name = std::move(name);
    state.length = lengthSeconds;
    state.speed = std::isfinite(stateSpeed) ? stateSpeed : 1.0f;
    state.loop = loop;
    target.states.push_back(std::move(state));
    _resolvedStale = true;
    // The first state becomes current at once, so a layer lacks a current state only while it has
    // no states.
    if (target.current < 0) {
        SetCurrent(target, 0);
        target.timeSeconds = 0.0f;
    }
}

int Animator::FindState(const Layer& layer, std::string_view name) const {
    for (size_t i = 0; i < layer.states.size(); ++i)
        if (layer.states[i].name == name) return static_cast<int>(i);
    return -1;
}

bool Animator::HasState(std::string_view name, int layer) const {
    return layer >= 0 && layer < layerCount() && FindState(_layers[layer], name) >= 0;
}

void Animator::AddParameter(std::string name, AnimatorControllerParameterType type) {
    for (Parameter& p : _parameters)
        if (p.name == name) {
            p.type = type;
            return;
        }
    _parameters.push_back(Parameter{std::move(name), type, 0.0f, false});
    _resolvedStale = true;
}

// The first match on the name decides: the right type returns the parameter, a wrong one is
// reported and ends the search. On null, setters do nothing and getters return false or 0. The
// pointer goes into _parameters, which a later AddParameter may reallocate.
const Animator::Parameter* Animator::FindParameter(std::string_view name, AnimatorControllerParameterType type,
                                                   const char* operation) const {
    for (const Parameter& p : _parameters) {
        if (p.name != name) continue;
        if (p.type == type) return &p;
        ReportOnce(std::string("type:") + std::string(name),
                   std::string("Animator.") + operation + ": parameter " + std::string(name) + " is a " +
                       TypeName(p.type) + " on " + gameObject().name());
        return nullptr;
    }
    ReportOnce(std::string("param:") + std::string(name),
               std::string("Animator.") + operation + ": no parameter " + std::string(name) + " on " +
                   gameObject().name());
    return nullptr;
}

Animator::Parameter* Animator::FindParameter(std::string_view name, AnimatorControllerParameterType type,
                                             const char* operation) {
    // as_const picks the const overload; without it this would call itself forever. Casting const
    // away is allowed because this overload runs only on a non-const animator.
    return const_cast<Parameter*>(std::as_const(*this).FindParameter(name, type, operation));
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Parameter* p = FindParameter(name, AnimatorControllerParameterType::Bool, "SetBool")) p->flag = value;
}
bool Animator::GetBool(std::string_view name) const {
    const Parameter* p = FindParameter(name, AnimatorControllerParameterType::Bool, "GetBool");
    return p && p->flag;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (Parameter* p = FindParameter(name, AnimatorControllerParameterType::Float, "SetFloat")) p->number = value;
}
float Animator::GetFloat(std::string_view name) const {
    const Parameter* p = FindParameter(name, AnimatorControllerParameterType::Float, "GetFloat");
    return p ? p->number : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (Parameter* p = FindParameter(name, AnimatorControllerParameterType::Int, "SetInteger"))
        p->number = static_cast<float>(value);
}
int Animator::GetInteger(std::string_view name) const {
    const Parameter* p = FindParameter(name, AnimatorControllerParameterType::Int, "GetInteger");
    return p ? static_cast<int>(p->number) : 0;
}
void Animator::SetTrigger(std::string_view name) {
    if (Parameter* p = FindParameter(name, AnimatorControllerParameterType::Trigger, "SetTrigger")) p->flag = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (Parameter* p = FindParameter(name, AnimatorControllerParameterType::Trigger, "ResetTrigger")) p->flag = false;
}

void Animator::AddTransition(AnimatorTransition transition) {
    _transitions.push_back(std::move(transition));
    _resolvedStale = true;
}

void Animator::ResolveTransitions() {
    // Rebuilt whole and in the same order, with one entry even for a rule that cannot fire,
    // because Update uses the same index into _transitions to get at the names.
    _resolved.clear();
    _resolved.reserve(_transitions.size());
    for (const AnimatorTransition& rule : _transitions) {
        ResolvedTransition resolved;
        resolved.layer = rule.layer;
        resolved.exitTime = rule.exitTime;
        resolved.value = rule.value;
        if (rule.layer >= 0 && rule.layer < layerCount()) {
            const Layer& layer = _layers[rule.layer];
            if (!rule.from.empty()) {
                const int from = FindState(layer, rule.from);
                // kNoState equals no current index, so a rule from an unknown state does not fire,
                // whereas an empty `from` keeps the default kAnyState.
                resolved.from = from >= 0 ? from : kNoState;
            }
            const int to = FindState(layer, rule.to);
            resolved.to = to >= 0 ? to : kNoState;
        }
        if (!rule.parameter.empty()) {
            resolved.parameter = kUnknownParameter;
            for (size_t i = 0; i < _parameters.size(); ++i)
                if (_parameters[i].name == rule.parameter) resolved.parameter = static_cast<int>(i);
        }
        _resolved.push_back(resolved);
    }
    _resolvedStale = false;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    int layerIndex = -1;
    int stateIndex = -1;
    // A negative layer searches upward and stops at the first that has the state. A layer past the
    // end leaves stateIndex at -1 and is reported like an unknown state.
    if (layer < 0) {
        for (int i = 0; i < layerCount() && stateIndex < 0; ++i)
            if ((stateIndex = FindState(_layers[i], stateName)) >= 0) layerIndex = i;
    } else if (layer < layerCount()) {
        layerIndex = layer;
        stateIndex = FindState(_layers[layer], stateName);
    }
    if (stateIndex < 0) {
        ReportOnce("state:" + std::to_string(layer) + ":" + std::string(stateName),
                   "Animator.Play: no state " + std::string(stateName) + " on layer " + std::to_string(layer) +
                       " of " + gameObject().name());
        return;
    }
    PlayIndex(layerIndex, stateIndex, normalizedTime);
}

void Animator::PlayIndex(int layer, int stateIndex, float normalizedTime) {
    Layer& target = _layers[layer];
    const State& state = target.states[stateIndex];
    // The default kFromCurrent is minus infinity and fails this test, so a state already current
    // keeps its time and another starts at 0. A finite value sets the time even for the current
    // state: 0.5 in a 2 second state means 1 second. This must precede SetCurrent, which
    // overwrites the index compared here.
    if (std::isfinite(normalizedTime))
        target.timeSeconds = normalizedTime * state.length;
    else if (target.current != stateIndex)
        target.timeSeconds = 0.0f;
    SetCurrent(target, stateIndex);
}

// The copies of speed and length must change together with the index, since Update reads them
// instead of the state. `state` must be a valid index; it is not checked here.
void Animator::SetCurrent(Layer& layer, int state) {
    layer.current = state;
    layer.currentSpeed = layer.states[static_cast<size_t>(state)].speed;
    layer.currentLength = layer.states[static_cast<size_t>(state)].length;
}

void Animator::CrossFade(std::string_view stateName, float durationSeconds, int layer, float normalizedTime) {
    (void)durationSeconds;
    Play(stateName, layer, normalizedTime);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (layer < 0 || layer >= layerCount()) {
        ReportOnce("layer:" + std::to_string(layer),
                   "Animator.GetCurrentAnimatorStateInfo: no layer " + std::to_string(layer) + " on " +
                       gameObject().name());
        return info;
    }
    const Layer& l = _layers[layer];
    if (l.current < 0) return info;
    const State& state = l.states[l.current];
    info.shortNameHash = state.hash;
    info.fullPathHash = state.fullPathHash;
    // Not wrapped for loops: 1.25 seconds into a 0.5 second state gives 2.5, the middle of the
    // third pass.
    info.normalizedTime = l.timeSeconds / state.length;
    info.length = state.length;
    info.speed = state.speed;
    info.loop = state.loop;
    return info;
}

const std::string& Animator::CurrentStateName(int layer) const {
    // Gives the returned reference something that outlives the call. A real state name lives in
    // the layer's state list instead, and adding a state there may move it.
    static const std::string kNone;
    if (layer < 0 || layer >= layerCount() || _layers[layer].current < 0) return kNone;
    return _layers[layer].states[_layers[layer].current].name;
}

void Animator::Update() {
    // The layers and the rules live in two blocks of their own: asking for both at once lets
    // their cache lines arrive together instead of one after the other.
    __builtin_prefetch(_layers.data());
    __builtin_prefetch(_resolved.data());
    // A non-finite speed stops the clocks for the frame; multiplied in, it would spoil each
    // layer's time for good.
    const float step = Time::deltaTime * (std::isfinite(speed) ? speed : 0.0f);
    for (Layer& layer : _layers)
        if (layer.current >= 0) layer.timeSeconds += step * layer.currentSpeed;

    // Rules compare resolved indexes: state names are unique on a layer and parameter names
    // unique on the animator, and neither is ever removed.
    if (_resolvedStale) ResolveTransitions();
    // The rule's names are read only for its rare reports and fallbacks.
    for (size_t i = 0; i < _resolved.size(); ++i) {
        const ResolvedTransition resolved = _resolved[i];
        if (resolved.layer < 0 || resolved.layer >= layerCount()) continue;
        Layer& layer = _layers[resolved.layer];
        if (layer.current < 0) continue;
        // Without this an any-state rule whose condition stays true would restart its target every
        // frame.
        if (layer.current == resolved.to) continue;
        if (resolved.from != kAnyState && layer.current != resolved.from) continue;
        // Time has already advanced, so a 2 second state with exitTime 0.75 lets the rule pass in
        // the first frame that reaches 1.5 seconds.
        if (resolved.exitTime >= 0.0f && layer.timeSeconds / layer.currentLength < resolved.exitTime) continue;
        Parameter* consumed = nullptr;
        if (resolved.parameter != kNoParameter) {
            if (resolved.parameter == kUnknownParameter) {
                const std::string& parameter = _transitions[i].parameter;
                ReportOnce("param:" + parameter,
                           "Animator: transition on unknown parameter " + parameter + " on " +
                               gameObject().name());
                continue;
            }
            Parameter* p = &_parameters[static_cast<size_t>(resolved.parameter)];
            const bool on = (p->type == AnimatorControllerParameterType::Bool ||
                             p->type == AnimatorControllerParameterType::Trigger)
                                ? p->flag
                                : p->number != 0.0f;
            if (on != resolved.value) continue;
            if (p->type == AnimatorControllerParameterType::Trigger) consumed = p;
        }
        if (resolved.to == kNoState) {
            Play(_transitions[i].to, resolved.layer, 0.0f);   // reports the unknown state once
            continue;
        }
        // Rules further down see the new state at once: with A to B listed before B to C, both
        // unconditional, one frame goes from A to C; in the other order it takes two.
        PlayIndex(resolved.layer, resolved.to, 0.0f);
        // Cleared only after a real switch, so a trigger stays set while other conditions hold the
        // rule back. A later rule on the same trigger, even on another layer, then finds it unset.
        if (consumed) consumed->flag = false;
    }
}

}  // namespace engine
