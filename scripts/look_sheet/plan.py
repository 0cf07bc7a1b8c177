"""Prepares a recorded battle for the look sheet.

  plan.py IN.replay OUT.replay [END OUTCOME]

Reads the replay the simulator recorded, picks the frames to picture (the start, the middle of
the fight, the frame the battle was decided) and writes a copy with camera drags added between
the recorded gestures, so the view follows the fight: towards the middle before the mid-fight
picture, then to the castle that falls (the opponent's on a victory, the player's own on a
defeat). The copy drops the recorded end, since the pictures' camera is not the player's.
A moved camera can change the battle (the player's taps on the field land elsewhere), so the
caller plays the copy headless and, when it ends otherwise, plans again from END OUTCOME.
Prints: START MID FALL OUTCOME (frames counted as the game counts them for --screenshot-frame).
"""
import math
import sys

START_SECONDS = 3.0        # the start panel has faded by then
MID_DRAG_LEAD = 5.0        # seconds before the mid-fight picture the view starts to move
FALL_DRAG_LEAD = 9.0
DRAG_SECONDS = 0.4


def main():
    source, target = sys.argv[1:3]
    override = (int(sys.argv[3]), sys.argv[4]) if len(sys.argv) > 4 else None
    lines = open(source).read().splitlines()
    dt, width, height, limit, end, outcome = 1 / 30, 1280, 720, 900.0, None, 'timeout'
    gestures = []   # (first frame, last frame, line)
    kept = []
    for line in lines:
        words = line.split('#')[0].split()
        if not words:
            kept.append(line)
            continue
        if words[0] == 'dt':
            dt = float(words[1])
        elif words[0] == 'size':
            width, height = map(int, words[1].lower().split('x'))
        elif words[0] == 'limit':
            limit = float(words[1])
        elif words[0] == 'end':
            end, outcome = int(words[1]), words[2]
            continue
        elif words[0] == 'tap':
            gestures.append((int(words[1]), int(words[1]) + 1, line))
            continue
        elif words[0] == 'drag':
            frames = max(1, math.ceil(float(words[6]) / dt))
            gestures.append((int(words[1]), int(words[1]) + frames + 1, line))
            continue
        kept.append(line)
    if end is None:
        end = int(limit / dt)
    if override:
        end, outcome = override
    drag_frames = max(1, math.ceil(DRAG_SECONDS / dt))

    def free(frame):
        for first, last, _ in sorted(gestures):
            if frame <= last and frame + drag_frames + 1 >= first:
                frame = last + 1
        return frame

    def drag(frame, towards_enemy, share):
        """A swipe across `share` of the screen's width; the view glides on after it."""
        frame = free(frame)
        if frame + drag_frames + 1 >= end:
            return
        y = height // 2
        near, far = int(width * (0.5 + share / 2)), int(width * (0.5 - share / 2))
        x1, x2 = (near, far) if towards_enemy else (far, near)
        gestures.append((frame, frame + drag_frames + 1,
                         f'drag {frame} {x1} {y} {x2} {y} {DRAG_SECONDS}   # look sheet: follow the fight'))

    start = max(1, round(START_SECONDS / dt))
    mid = max(start + 1, end // 2)
    drag(mid - round(MID_DRAG_LEAD / dt), True, 0.4)
    if outcome in ('victory', 'defeat'):
        for i in range(4):   # far enough to reach either end, where the view stops
            drag(end - round((FALL_DRAG_LEAD - 1.5 * i) / dt), outcome == 'victory', 0.7)
    body = [g[2] for g in sorted(gestures)]
    open(target, 'w').write('\n'.join(kept + body) + '\n')
    print(start, mid, end, outcome)


if __name__ == '__main__':
    main()
