"""The content table of Clattermoor: scales, sprites, actor types, scenes, behaviours and sounds.

Every generator reads its facts from here, so that the art, the data files and the manifest agree.
Lengths are logical pixels of the 1280 x 720 game.
"""

# Asset scales in the order of game.xml's "desktopScales": (folder, factor).
SCALES = [("1x", 1.0), ("1.5x", 1.5), ("2x", 2.0), ("3x", 3.0), ("4x", 4.0)]

GAME_WIDTH, GAME_HEIGHT = 1280, 720
TILE = 32


class Anim:
    """One animation strip: frames laid out in `across` columns, each `durations[i]` ms long."""

    def __init__(self, frames=1, durations=(1000,), loop=True):
        self.frames = frames
        self.durations = list(durations)
        self.loop = loop
        self.across = frames
        self.down = 1


class SpriteDef:
    def __init__(self, sid, name, w, h, anims, default=0):
        self.id = sid
        self.name = name
        self.w = w
        self.h = h
        self.anims = anims  # animation id -> Anim
        self.default = default


# Frame sizes are even so that the 1.5x art has whole pixel sizes.
SPRITES = [
    SpriteDef(9, "Title Art", 560, 220, {0: Anim()}),
    SpriteDef(12, "Lips", 260, 160, {0: Anim(), 1: Anim()}),
    SpriteDef(14, "Stage", 560, 340, {0: Anim(), 1: Anim(2, (400, 400))}),
    SpriteDef(16, "Heart", 48, 44, {1: Anim(2, (450, 150))}, default=1),
    SpriteDef(19, "Drum", 240, 240, {0: Anim()}),
    SpriteDef(21, "Cowbell", 180, 220, {0: Anim()}),
    SpriteDef(23, "Piano", 300, 220, {0: Anim()}),
    SpriteDef(25, "Drum Lanes", 64, 64, {0: Anim(), 1: Anim(), 2: Anim()}),
    SpriteDef(27, "Banana", 260, 180, {0: Anim()}),
    SpriteDef(29, "Guitar Lanes", 64, 64, {0: Anim(), 1: Anim(), 2: Anim()}),
    SpriteDef(31, "Bell Lanes", 64, 64, {0: Anim(), 1: Anim(), 2: Anim()}),
    SpriteDef(33, "Record", 220, 220, {0: Anim()}),
    SpriteDef(35, "Piano Lanes", 64, 64, {0: Anim(), 1: Anim(), 2: Anim()}),
    SpriteDef(37, "Star", 48, 48, {0: Anim(), 1: Anim(2, (300, 300))}),
    SpriteDef(39, "Note", 32, 48, {0: Anim()}),
    SpriteDef(44, "Speaker", 64, 80, {0: Anim()}),
    SpriteDef(46, "Microphone", 40, 96, {0: Anim()}),
    SpriteDef(48, "Spotlight", 96, 96, {0: Anim()}),
    SpriteDef(53, "Twin Notes", 56, 64, {0: Anim()}),
    SpriteDef(58, "Tambourine", 72, 72, {0: Anim()}),
    SpriteDef(63, "Lamp", 48, 64, {0: Anim(), 1: Anim()}),
    SpriteDef(65, "Equalizer", 64, 64, {0: Anim(), 1: Anim(4, (120, 120, 120, 120))}),
    SpriteDef(73, "Metronome", 48, 80, {0: Anim(), 1: Anim()}),
    SpriteDef(78, "Sun", 64, 64, {0: Anim()}),
]

SPRITE_BY_ID = {s.id: s for s in SPRITES}

# The 24 actor types; each uses the sprite whose id is its own plus one.
ACTOR_TYPES = [8, 11, 13, 15, 18, 20, 22, 24, 26, 28, 30, 32, 34, 36, 38, 43, 45, 47, 52, 57, 62,
               64, 72, 77]

# Behaviour ids.
DESIGN_LEVEL = 1
DESIGN_PLAYBACK = 3
DESIGN_UI = 18
SCENE_SHEET_BASE = 100
ACTOR_SHEET_BASE = 200

FONT_ID = 17

# Lane heights (top of the heart marker) and the marker's start.
LANES = [250, 360, 470]
HEART_X = 200
HEART_AID = 20
LEVEL_SECONDS = 16


def lane_icon_y(lane):
    """Top of a 64 px lane icon whose centre lines up with the heart's centre on that lane."""
    heart = SPRITE_BY_ID[16]
    return LANES[lane] + heart.h // 2 - 32


class Placed:
    def __init__(self, aid, type_id, x, y):
        self.aid = aid
        self.type = type_id
        self.x = x
        self.y = y


class Level:
    def __init__(self, number, recording, limit, sounds, next_scene):
        self.number = number
        self.recording = recording
        self.limit = limit
        self.sounds = sounds
        self.next_scene = next_scene


class SceneDef:
    def __init__(self, sid, name, colour, actors, level=None, behaviours=()):
        self.id = sid
        self.name = name
        self.colour = colour
        self.actors = actors
        self.level = level
        self.behaviours = list(behaviours)


def heart():
    return Placed(HEART_AID, 15, HEART_X, LANES[1])


def lane_icons(type_id, aids, x=96):
    return [Placed(aid, type_id, x, lane_icon_y(lane)) for lane, aid in enumerate(aids)]


# Scenes in the order of the configuration's scene table.
SCENES = [
    SceneDef(0, "Drum Scene_1", (52, 30, 64),
             [Placed(5, 18, 960, 250)] + lane_icons(24, [8, 9, 10]) + [heart()],
             Level(1, "Level1", "Level1_limit", [1, 10, 5], 3)),
    SceneDef(2, "Guitar Scene 3", (26, 58, 52),
             lane_icons(28, [3, 7, 11]) + lane_icons(28, [4, 6, 12], x=1120) + [heart()],
             Level(3, "Level3", "Level3_limit", [49, 50, 51], 5)),
    SceneDef(3, "CowBell Scene 2", (70, 44, 24),
             [Placed(3, 20, 990, 250)] + lane_icons(30, [7, 6, 5]) + [heart()],
             Level(2, "Level 2", "Level2_limit", [59, 60, 61], 2)),
    SceneDef(4, "Title", (24, 22, 48), [Placed(1, 8, 360, 150)], behaviours=[DESIGN_UI]),
    SceneDef(5, "piano Scene 4", (22, 40, 70),
             [Placed(1, 22, 930, 260)] + lane_icons(34, [5, 4, 3]) + [heart()],
             Level(4, "Level4", "level4_limit", [54, 55, 56], 7)),
    SceneDef(6, "Lips Scene 6", (72, 24, 48), [Placed(1, 11, 960, 290), heart()],
             Level(6, "Level6", "level6_limit", [69, 70, 71], 8)),
    SceneDef(7, "Banana Scene 5", (24, 56, 72), [Placed(1, 26, 960, 280), heart()],
             Level(5, "Level5", "Level5_limit", [74, 75, 66], 6)),
    SceneDef(8, "FINAL", (16, 12, 24), [Placed(1, 13, 360, 150)], behaviours=[DESIGN_PLAYBACK]),
    SceneDef(9, "Final 2", (10, 10, 18), [Placed(2, 32, 120, 250)]),
    SceneDef(10, "Credits", (18, 16, 36), []),
]


class SoundDef:
    def __init__(self, sid, name, stream=False):
        self.id = sid
        self.name = name
        self.stream = stream

    @property
    def path(self):
        folder = "music" if self.stream else "sfx"
        return "assets/%s/sound-%d.ogg" % (folder, self.id)


SOUNDS = [
    SoundDef(1, "Kick"), SoundDef(10, "Snare"), SoundDef(5, "Hi-hat"),
    SoundDef(59, "Cowbell Low"), SoundDef(60, "Cowbell Mid"), SoundDef(61, "Cowbell High"),
    SoundDef(49, "Guitar C"), SoundDef(50, "Guitar E"), SoundDef(51, "Guitar G"),
    SoundDef(54, "Piano C"), SoundDef(55, "Piano E"), SoundDef(56, "Piano G"),
    SoundDef(74, "Boing Low"), SoundDef(75, "Boing Mid"), SoundDef(66, "Boing High"),
    SoundDef(69, "Lip Pop"), SoundDef(70, "Lip Kiss"), SoundDef(71, "Lip Buzz"),
    SoundDef(76, "Fanfare"),
    SoundDef(79, "Title Tune", stream=True),
    SoundDef(80, "Credits Jingle"),
]
