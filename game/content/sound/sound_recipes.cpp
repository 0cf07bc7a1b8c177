#include "game/content/sound/sound_recipes.h"

#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "game/content/sound/synth.h"

namespace game::sound {

namespace {

using Clips = std::vector<std::shared_ptr<engine::AudioClip>>;

constexpr float kLoopSeconds = 8.0f;      // ambient beds: long enough not to be noticed
constexpr float kLoopCrossfade = 1.0f;

std::shared_ptr<engine::AudioClip> Finish(const std::string& name, Samples samples,
                                          float peak = kOneShotPeak) {
    Normalize(samples, peak);
    FadeEnds(samples);
    return ToClip(name, std::move(samples));
}

std::string Variant(const char* stem, int i) { return std::string(stem) + " " + std::to_string(i); }

// --- the interface and the calls of new units ---

void Interface(Clips& out) {
    Samples click;
    AddNoise(click, {2000.0f, 9000.0f, 0.0005f, 90.0f, 0.6f, 3}, 0.05f);
    AddTone(click, {1800.0f, 1200.0f, Wave::Sine, 0.001f, 60.0f, 1.0f}, 0.05f);
    out.push_back(Finish("Button click", click, 0.35f));

    Samples select;
    AddTone(select, {880.0f, 880.0f, Wave::Triangle, 0.003f, 18.0f, 1.0f}, 0.12f);
    AddTone(select, {1320.0f, 1320.0f, Wave::Sine, 0.003f, 24.0f, 0.4f}, 0.12f);
    out.push_back(Finish("Map select", select, 0.35f));

    Samples unlocked;
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    for (int i = 0; i < 4; ++i) {
        AddTone(unlocked, {notes[i], notes[i], Wave::Triangle, 0.004f, 3.0f, 1.0f}, 0.6f, 0.15f * i);
        AddRing(unlocked, notes[i] * 2.0f, 0.4f, 9.0f, 0.15f, 0.15f * i);
    }
    out.push_back(Finish("Zone unlocked", unlocked));
}

void ReadyCalls(Clips& out) {
    // Soldiers answer with a short horn call, two notes.
    for (int i = 0; i < 2; ++i) {
        Samples horn;
        const float a = i == 0 ? 293.66f : 329.63f, b = i == 0 ? 392.0f : 440.0f;
        AddTone(horn, {a, a, Wave::Saw, 0.02f, 3.0f, 1.0f, 5.0f, 0.006f}, 0.16f);
        AddTone(horn, {b, b, Wave::Saw, 0.02f, 4.0f, 1.0f, 5.0f, 0.008f}, 0.3f, 0.14f);
        LowPass(horn, 1800.0f);
        out.push_back(Finish(Variant("Soldier ready", i), horn));
    }
    Samples robot;  // a servo whirr and two beeps
    AddTone(robot, {180.0f, 420.0f, Wave::Square, 0.01f, 2.5f, 0.6f}, 0.35f);
    AddTone(robot, {1200.0f, 1200.0f, Wave::Square, 0.002f, 12.0f, 0.5f}, 0.09f, 0.32f);
    AddTone(robot, {1600.0f, 1600.0f, Wave::Square, 0.002f, 12.0f, 0.5f}, 0.12f, 0.43f);
    LowPass(robot, 3500.0f);
    out.push_back(Finish("Robot ready", robot));

    Samples goblin;  // a quick high cackle
    for (int i = 0; i < 3; ++i)
        AddTone(goblin, {780.0f + 60.0f * i, 1050.0f, Wave::Triangle, 0.005f, 14.0f, 1.0f, 28.0f, 0.05f},
                0.12f, 0.09f * i);
    out.push_back(Finish("Goblin ready", goblin));

    Samples wizard;  // a shimmering chime
    AddRing(wizard, 880.0f, 0.9f, 3.0f, 0.6f);
    AddRing(wizard, 1318.5f, 0.8f, 3.5f, 0.5f, 0.12f);
    AddTone(wizard, {660.0f, 1320.0f, Wave::Sine, 0.1f, 2.0f, 0.4f, 6.0f, 0.02f}, 0.9f);
    out.push_back(Finish("Wizard ready", wizard));

    // The attack calls, one kind per group: a shout, a yelp and a roar.
    const float shout[3][2] = {{220.0f, 180.0f}, {420.0f, 360.0f}, {110.0f, 85.0f}};
    const float bright[3] = {1400.0f, 2200.0f, 700.0f};
    for (int group = 0; group < 3; ++group) {
        for (int v = 0; v < 2; ++v) {
            Samples call;
            const float lift = v == 0 ? 1.0f : 0.9f;
            AddTone(call, {shout[group][0] * lift, shout[group][1] * lift, Wave::Saw, 0.03f, 4.0f, 1.0f,
                           7.0f, 0.03f},
                    0.35f);
            AddNoise(call, {300.0f, 2500.0f, 0.02f, 8.0f, 0.25f, static_cast<std::uint32_t>(40 + group * 2 + v)},
                     0.3f);
            LowPass(call, bright[group]);
            out.push_back(Finish("Attack call " + std::to_string(group) + " " + std::to_string(v), call));
        }
    }
}

// --- the fight ---

void Strikes(Clips& out) {
    for (int i = 0; i < 3; ++i) {  // blade on blade or armour: a bright ring over a click
        Samples s;
        AddNoise(s, {2500.0f, 9000.0f, 0.0005f, 60.0f, 0.7f, static_cast<std::uint32_t>(11 + i)}, 0.08f);
        AddRing(s, 1650.0f + 230.0f * i, 0.35f, 11.0f, 0.5f);
        out.push_back(Finish(Variant("Sword", i), s));
    }
    for (int i = 0; i < 2; ++i) {  // an axe bites: a dull chop
        Samples s;
        AddNoise(s, {400.0f, 3000.0f, 0.001f, 30.0f, 1.0f, static_cast<std::uint32_t>(21 + i)}, 0.15f);
        AddRing(s, 760.0f + 90.0f * i, 0.18f, 22.0f, 0.35f);
        AddTone(s, {180.0f, 90.0f, Wave::Sine, 0.001f, 25.0f, 0.6f}, 0.15f);
        out.push_back(Finish(Variant("Axe", i), s));
    }
    for (int i = 0; i < 2; ++i) {  // a club or a fist: a thud
        Samples s;
        AddTone(s, {150.0f - 15.0f * i, 55.0f, Wave::Sine, 0.001f, 16.0f, 1.0f}, 0.2f);
        AddNoise(s, {100.0f, 1200.0f, 0.001f, 35.0f, 0.6f, static_cast<std::uint32_t>(31 + i)}, 0.12f);
        out.push_back(Finish(Variant("Club", i), s));
    }
    for (int i = 0; i < 2; ++i) {  // a pickaxe on rock and gold: a short clink
        Samples s;
        AddRing(s, 2100.0f + 300.0f * i, 0.14f, 30.0f, 0.6f);
        AddNoise(s, {3000.0f, 9000.0f, 0.0005f, 70.0f, 0.5f, static_cast<std::uint32_t>(41 + i)}, 0.05f);
        out.push_back(Finish(Variant("Pickaxe", i), s));
    }
    for (int i = 0; i < 2; ++i) {  // a death: a wet thud and a falling groan
        Samples s;
        AddNoise(s, {80.0f, 900.0f, 0.002f, 12.0f, 1.0f, static_cast<std::uint32_t>(51 + i)}, 0.3f);
        AddTone(s, {230.0f - 30.0f * i, 90.0f, Wave::Saw, 0.02f, 5.0f, 0.35f, 6.0f, 0.04f}, 0.45f, 0.03f);
        LowPass(s, 1500.0f);
        out.push_back(Finish(Variant("Splat", i), s));
    }
}

void Shots(Clips& out) {
    for (int i = 0; i < 2; ++i) {  // a gun: a sharp crack and a low boom
        Samples s;
        AddNoise(s, {300.0f, 7000.0f, 0.0005f, 22.0f, 1.0f, static_cast<std::uint32_t>(61 + i)}, 0.3f);
        AddTone(s, {110.0f - 10.0f * i, 45.0f, Wave::Sine, 0.001f, 12.0f, 0.8f}, 0.3f);
        out.push_back(Finish(Variant("Rifle", i), s));
    }
    for (int i = 0; i < 2; ++i) {  // a bow: the string's twang and the arrow's whoosh
        Samples s;
        AddTone(s, {260.0f + 25.0f * i, 200.0f, Wave::Triangle, 0.001f, 14.0f, 1.0f}, 0.2f);
        AddNoise(s, {800.0f, 5000.0f, 0.05f, 9.0f, 0.35f, static_cast<std::uint32_t>(71 + i)}, 0.3f);
        out.push_back(Finish(Variant("Bow", i), s));
    }
    for (int i = 0; i < 2; ++i) {  // an arrow or a ball striking home: a short thunk
        Samples s;
        AddNoise(s, {250.0f, 2500.0f, 0.0008f, 45.0f, 1.0f, static_cast<std::uint32_t>(81 + i)}, 0.1f);
        AddTone(s, {320.0f + 40.0f * i, 160.0f, Wave::Sine, 0.001f, 30.0f, 0.6f}, 0.1f);
        out.push_back(Finish(Variant("Arrow hit", i), s));
    }
}

// --- castles, the bomb, gold and the end of a battle ---

void Siege(Clips& out) {
    for (int i = 0; i < 3; ++i) {  // a blow on the walls: stone knocked
        Samples s;
        AddNoise(s, {120.0f, 1800.0f, 0.001f, 28.0f, 1.0f, static_cast<std::uint32_t>(91 + i)}, 0.16f);
        AddTone(s, {95.0f + 12.0f * i, 60.0f, Wave::Sine, 0.001f, 18.0f, 0.7f}, 0.16f);
        out.push_back(Finish(Variant("Castle hit", i), s));
    }
    Samples fall;  // a piece collapsing: a long rumble with stones crashing down in it
    AddNoise(fall, {30.0f, 600.0f, 0.02f, 1.6f, 1.0f, 101}, 2.4f);
    AddTone(fall, {70.0f, 35.0f, Wave::Sine, 0.01f, 1.5f, 0.6f}, 2.4f);
    Noise when(7);
    for (int i = 0; i < 9; ++i)
        AddNoise(fall, {150.0f, 2500.0f, 0.001f, 30.0f, 0.35f, static_cast<std::uint32_t>(110 + i)}, 0.12f,
                 0.1f + 0.18f * i + 0.05f * when.Next());
    out.push_back(Finish("Castle fall 0", fall));

    for (int i = 0; i < 2; ++i) {  // the explosion of a bomb or a collapsing piece
        Samples s;
        AddNoise(s, {20.0f, 1500.0f, 0.002f, 3.5f, 1.0f, static_cast<std::uint32_t>(121 + i)}, 1.6f);
        AddNoise(s, {500.0f, 6000.0f, 0.0005f, 18.0f, 0.5f, static_cast<std::uint32_t>(131 + i)}, 0.3f);
        AddTone(s, {65.0f - 8.0f * i, 28.0f, Wave::Sine, 0.002f, 3.0f, 0.9f}, 1.6f);
        out.push_back(Finish(Variant("Explosion", i), s));
    }

    Samples coins;  // gold paid in: a handful of coins
    Noise jitter(9);
    for (int i = 0; i < 6; ++i)
        AddRing(coins, 2600.0f + 420.0f * jitter.Next(), 0.25f, 14.0f, 0.4f, 0.045f * i + 0.01f * jitter.Next() + 0.01f);
    out.push_back(Finish("Gold delivery 0", coins, 0.4f));
}

void Stingers(Clips& out) {
    // Victory: a bright rising fanfare; defeat: a slow falling minor line. The loudest of all.
    const float win[2][4] = {{523.25f, 659.25f, 783.99f, 1046.5f}, {392.0f, 493.88f, 587.33f, 783.99f}};
    for (int v = 0; v < 2; ++v) {
        Samples s;
        for (int i = 0; i < 4; ++i) {
            const float hold = i == 3 ? 1.1f : 0.3f;
            AddTone(s, {win[v][i], win[v][i], Wave::Saw, 0.015f, i == 3 ? 1.6f : 4.0f, 0.8f, 5.5f, 0.004f},
                    hold, 0.18f * i);
            AddTone(s, {win[v][i] * 0.5f, win[v][i] * 0.5f, Wave::Triangle, 0.015f, i == 3 ? 1.6f : 4.0f, 0.6f},
                    hold, 0.18f * i);
        }
        LowPass(s, 3000.0f);
        out.push_back(Finish(Variant("Win", v), s, 0.56f));
    }
    Samples lose;
    const float notes[] = {392.0f, 369.99f, 311.13f, 261.63f};
    for (int i = 0; i < 4; ++i) {
        const float hold = i == 3 ? 1.4f : 0.45f;
        AddTone(lose, {notes[i], notes[i] * (i == 3 ? 0.97f : 1.0f), Wave::Saw, 0.03f, i == 3 ? 1.2f : 3.0f, 0.8f, 4.0f, 0.006f},
                hold, 0.38f * i);
        AddTone(lose, {notes[i] * 0.5f, notes[i] * 0.5f, Wave::Triangle, 0.03f, 1.5f, 0.6f}, hold, 0.38f * i);
    }
    LowPass(lose, 1600.0f);
    out.push_back(Finish("Defeat 0", lose, 0.56f));
}

// --- ambient beds: quiet seamless loops ---

// Noise whose level and colour swell and sink like gusts.
void AddWind(Samples& out, float seconds, float lowHz, float highHz, float level, std::uint32_t seed,
             float gustHz) {
    Samples wind;
    AddNoise(wind, {lowHz, highHz, 0.0f, 0.0f, 1.0f, seed}, seconds);
    EnsureLength(out, wind.size());
    if (MeasuringOnly()) return;
    const double twoPi = 2.0 * std::numbers::pi;
    for (std::size_t i = 0; i < wind.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double gust = 0.65 + 0.25 * std::sin(twoPi * gustHz * t) + 0.1 * std::sin(twoPi * gustHz * 2.7 * t + 1.3);
        out[i] += level * static_cast<float>(gust) * wind[i];
    }
}

void AddBirds(Samples& out, float seconds, std::uint32_t seed, float baseHz) {
    Noise pick(seed);
    for (float at = 0.4f; at < seconds - 0.6f; at += 0.9f + 0.7f * (pick.Next() + 1.0f)) {
        const int chirps = 2 + static_cast<int>((pick.Next() + 1.0f) * 1.5f);
        const float hz = baseHz * (1.0f + 0.15f * pick.Next());
        for (int c = 0; c < chirps; ++c)
            AddTone(out, {hz, hz * 1.35f, Wave::Sine, 0.01f, 22.0f, 0.18f, 30.0f, 0.03f}, 0.09f, at + 0.11f * c);
    }
}

void AddCrackle(Samples& out, float seconds, std::uint32_t seed, float level) {
    Noise pick(seed);
    for (float at = 0.0f; at < seconds - 0.05f; at += 0.02f + 0.09f * (pick.Next() + 1.0f))
        AddNoise(out, {1200.0f, 8000.0f, 0.0003f, 250.0f, level * (0.4f + 0.6f * std::abs(pick.Next())),
                       static_cast<std::uint32_t>(seed + 1000 * at)},
                 0.02f, at);
}

void AddHum(Samples& out, float seconds, float baseHz, float level) {
    for (int h = 1; h <= 4; ++h)
        AddTone(out, {baseHz * h, baseHz * h, Wave::Sine, 0.0f, 0.0f, level / h, 0.25f, 0.002f}, seconds);
}

std::shared_ptr<engine::AudioClip> Loop(const std::string& name, Samples samples) {
    MakeLoop(samples, kLoopCrossfade);
    Normalize(samples, kOneShotPeak);
    return ToClip(name, std::move(samples));
}

void Beds(Clips& out) {
    const float length = kLoopSeconds + kLoopCrossfade;
    {
        Samples s;
        AddWind(s, length, 150.0f, 1200.0f, 0.5f, 201, 0.125f);
        AddBirds(s, length, 202, 3200.0f);
        out.push_back(Loop("Bed meadow", std::move(s)));
    }
    {
        Samples s;
        AddWind(s, length, 250.0f, 2200.0f, 0.6f, 211, 0.25f);
        AddBirds(s, length, 212, 2400.0f);
        out.push_back(Loop("Bed hills", std::move(s)));
    }
    {
        Samples s;  // a cold howl: a narrow band that swells
        AddWind(s, length, 500.0f, 1400.0f, 0.8f, 221, 0.125f);
        AddWind(s, length, 60.0f, 400.0f, 0.4f, 222, 0.375f);
        out.push_back(Loop("Bed snow", std::move(s)));
    }
    {
        Samples s;  // dead lands: low wind over a slow dark drone
        AddWind(s, length, 80.0f, 700.0f, 0.6f, 231, 0.125f);
        AddHum(s, length, 55.0f, 0.12f);
        out.push_back(Loop("Bed wastes", std::move(s)));
    }
    {
        Samples s;  // fire: a low roar and crackling
        AddWind(s, length, 40.0f, 500.0f, 0.7f, 241, 0.25f);
        AddCrackle(s, length, 242, 0.5f);
        out.push_back(Loop("Bed fire", std::move(s)));
    }
    {
        Samples s;  // machines: mains hum, a fan, and a clank every two seconds
        AddHum(s, length, 60.0f, 0.3f);
        AddWind(s, length, 300.0f, 3000.0f, 0.25f, 251, 0.5f);
        for (float at = 0.5f; at < length - 0.3f; at += 2.0f) AddRing(s, 420.0f, 0.25f, 18.0f, 0.25f, at);
        out.push_back(Loop("Bed machines", std::move(s)));
    }
    {
        Samples s;  // the crackle of a single fire, faded in and out with its flames
        AddWind(s, 4.0f + kLoopCrossfade, 60.0f, 700.0f, 0.4f, 261, 0.5f);
        AddCrackle(s, 4.0f + kLoopCrossfade, 262, 0.8f);
        out.push_back(Loop("Fire crackle", std::move(s)));
    }
}

}  // namespace

std::vector<std::shared_ptr<engine::AudioClip>> MakeAllClips() {
    Clips clips;
    Interface(clips);
    ReadyCalls(clips);
    Strikes(clips);
    Shots(clips);
    Siege(clips);
    Stingers(clips);
    Beds(clips);
    return clips;
}

}  // namespace game::sound
