// The random draws of what the player hears (which variant of a sound plays, how its pitch
// varies), kept apart from the game's seeded generator: a sound played or left out, a clip
// missing or a voice busy must never shift the battle's own draws, or replays would break.
#pragma once

namespace game {

class SoundRandom {
public:
    // minInclusive .. maxExclusive - 1 (minInclusive when the range is empty).
    static int Range(int minInclusive, int maxExclusive);
    static float value();  // 0 ... 1, both ends included
    // Around 1: 1 - spread ... 1 + spread.
    static float Pitch(float spread);

    // Test hook: the next draws return these exact values, in order. Queued ints are returned
    // as they are, even outside the range.
    static void QueueInt(int value);
    static void QueueFloat(float value);  // serves value() and Pitch()
    static void ClearQueues();
};

}  // namespace game
