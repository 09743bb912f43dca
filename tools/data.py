"""Writes the game's data files (game.xml, resources.xml, behaviors.xml, scenes.xml, one scene
description and tile file per scene) and the asset manifest."""

import json
import os
import struct
from xml.sax.saxutils import quoteattr

import content as C


def attrs(**kw):
    """Attribute text in the given order; names ending in '_' lose it (for Python keywords)."""
    return " ".join("%s=%s" % (k.rstrip("_"), quoteattr(str(v))) for k, v in kw.items())


def flag(b):
    return "true" if b else "false"


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def game_xml():
    members = "".join("%d," % r for r in resource_ids())
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             "<game %s>" % attrs(name="Clattermoor", width=C.GAME_WIDTH, height=C.GAME_HEIGHT,
                                 awidth=C.GAME_WIDTH, aheight=C.GAME_HEIGHT, scale=1,
                                 defaultSceneID=4)]
    for element in ("projectScales", "desktopScales"):
        lines.append("  <%s>" % element)
        for folder, _ in C.SCALES:
            lines.append("    <scale %s/>" % attrs(name=folder, enabled="true"))
        lines.append("  </%s>" % element)
    lines.append("  <collisions/>")
    lines.append("  <atlases>")
    # One atlas for everything, loaded for all scenes: sprites and fonts load their images
    # through it.
    lines.append("    <atlas %s/>" % attrs(id=0, name="Everything", members=members,
                                            allScenes="true"))
    lines.append("  </atlases>")
    lines.append("  <autotileFormats/>")
    lines.append("  <groups/>")
    lines.append("  <cgroups/>")
    lines.append("  <attributes>")
    levels = sorted((s.level for s in C.SCENES if s.level), key=lambda lv: lv.number)
    for lv in levels:
        lines.append("    <list %s/>" % attrs(name=lv.recording))
    for lv in levels:
        lines.append("    <number %s/>" % attrs(name=lv.limit, value=0))
    lines.append("  </attributes>")
    lines.append("</game>")
    return "\n".join(lines) + "\n"


def resource_ids():
    ids = [s.id for s in C.SOUNDS] + [C.FONT_ID] + [s.id for s in C.SPRITES] + C.ACTOR_TYPES
    return sorted(ids)


def frame_box(sprite):
    """A box shape covering the whole frame: four points, clockwise from the top left."""
    w, h = sprite.w, sprite.h
    return "4,0,0,%d,0,%d,%d,0,%d" % (w, w, h, h)


def resources_xml():
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<resources>"]
    for s in C.SOUNDS:
        tag = "music" if s.stream else "sound"
        lines.append("  <%s %s/>" % (tag, attrs(id=s.id, name=s.name, stream=flag(s.stream),
                                                 loop=flag(s.stream), pan=0, volume=1,
                                                 type="OGG")))
    lines.append("  <font %s/>" % attrs(id=C.FONT_ID, name="Clatter Blocks"))
    for sp in C.SPRITES:
        lines.append("  <sprite %s>" % attrs(id=sp.id, name=sp.name, width=sp.w, height=sp.h,
                                             defaultAnimation=sp.default))
        for aid, a in sorted(sp.anims.items()):
            lines.append("    <animation %s>" % attrs(
                id=aid, name=str(aid), width=sp.w * a.across, height=sp.h * a.down,
                originx=sp.w // 2, originy=sp.h // 2, numframes=a.frames, across=a.across,
                down=a.down, loop=flag(a.loop), sync="false",
                durations=",".join(str(d) for d in a.durations)))
            lines.append("      <poly %s/>" % attrs(id=0, gid=-1000, sensor="false",
                                                    data=frame_box(sp), density=1, fric=0.5,
                                                    rest=0))
            lines.append("    </animation>")
        lines.append("  </sprite>")
    for t in C.ACTOR_TYPES:
        sp = C.SPRITE_BY_ID[t + 1]
        lines.append("  <actor %s>" % attrs(
            id=t, name=sp.name, fixedrot="false", bodytype="1", ldamp=0, adamp=0, fric=0.5,
            rest=0, mass=1, inertia=1, ignoreg="true", continuous="false", sprite=sp.id, gid=3,
            physicsMode=0, ascale="false", pausable="true",
            eventsnippetid=C.ACTOR_SHEET_BASE + t))
        lines.append("    <snippets/>")
        lines.append("  </actor>")
    lines.append("</resources>")
    return "\n".join(lines) + "\n"


# The level behaviour's attributes: (field, display name, type, default).
LEVEL_ATTRIBUTES = [
    ("_s1thisscene", "s1 this scene", "sound", ""),
    ("_s2thisscene", "s2 this scene", "sound", ""),
    ("_s3thisscene", "s3 this scene", "sound", ""),
    ("_s4thisscene", "s4 this scene", "sound", ""),
    ("_Isthissceneloopingthesound", "Is this scene looping the sound", "boolean", "false"),
    ("_Looplist", "Loop list", "list", ""),
    ("_Time", "Time", "number", "0"),
    ("_Scenetimelimit", "Scene time limit", "number", str(C.LEVEL_SECONDS)),
    ("_Nextscene", "Next scene", "scene", "0"),
    ("_Whichgameattribute", "Which game attribute", "text", ""),
    ("_Whichgameattribute2", "Which game attribute 2", "text", ""),
    ("_afawfawfawef", "afawfawfawef", "number", "0"),
    ("_Hasfirsthit", "Has first hit?", "boolean", "false"),
    ("_s5", "s5 this scene", "sound", ""),
    ("_s6thisscene", "s6 this scene", "sound", ""),
    ("_speed", "speed", "number", "0"),
    ("_heart", "heart", "actor", ""),
    ("_postion", "postion", "number", "1"),
    ("_postion0", "postion 0", "number", "0"),
    ("_postion1", "postion 1", "number", "0"),
    ("_postion2", "postion 2", "number", "0"),
]

PLAYBACK_ATTRIBUTES = (
    [("_currenttime", "current time"), ("_currentTime1", "current Time_1"),
     ("_currenttime2", "current time_2")]
    + [("_%d" % i, "%d" % i) for i in range(1, 11)]
    + [("_CT%d" % i, "CT%d" % i) for i in range(3, 11)])


def level_attribute_id(field):
    return [a[0] for a in LEVEL_ATTRIBUTES].index(field)


def behaviors_xml():
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<behaviors>"]

    def behaviour(bid, name, cls, kind, event, attributes):
        head = attrs(id=bid, name=name, class_=cls, attachedevent=flag(event), type=kind)
        if not attributes:
            lines.append("  <behavior %s/>" % head)
            return
        lines.append("  <behavior %s>" % head)
        for i, (field, full, typ, default) in enumerate(attributes):
            lines.append("    <%s %s/>" % (typ, attrs(id=i, name=field, fullname=full,
                                                      hidden="false", defaultValue=default)))
        lines.append("  </behavior>")

    behaviour(C.DESIGN_LEVEL, "Sound in current level", "scripts.Design_1_1_Soundincurrentlevel",
              "scene", False, LEVEL_ATTRIBUTES)
    behaviour(C.DESIGN_PLAYBACK, "Complete sounds", "scripts.Design_3_3_Completesounds", "scene",
              False, [(f, n, "number", "0") for f, n in PLAYBACK_ATTRIBUTES])
    behaviour(C.DESIGN_UI, "UI", "scripts.Design_18_18_UI", "scene", False, [])
    for scene in C.SCENES:
        extra = []
        if scene.id == 0:
            extra = [("_lefttrue", "left= true", "boolean", "false")]
        if scene.id == 8:
            extra = [("_af", "af", "boolean", "false")]
        behaviour(C.SCENE_SHEET_BASE + scene.id, "SceneEvents_%d" % scene.id,
                  "scripts.SceneEvents_%d" % scene.id, "scene", True, extra)
    for t in C.ACTOR_TYPES:
        behaviour(C.ACTOR_SHEET_BASE + t, "ActorEvents_%d" % t, "scripts.ActorEvents_%d" % t,
                  "actor", True, [])
    lines.append("</behaviors>")
    return "\n".join(lines) + "\n"


def scenes_xml():
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<scenes>"]
    for scene in C.SCENES:
        lines.append("  <scene %s/>" % attrs(id=scene.id, name=scene.name))
    lines.append("</scenes>")
    return "\n".join(lines) + "\n"


def level_values(scene):
    lv = scene.level
    values = [
        ("_s1thisscene", lv.sounds[0]), ("_s2thisscene", lv.sounds[1]),
        ("_s3thisscene", lv.sounds[2]), ("_Isthissceneloopingthesound", "true"),
        ("_Scenetimelimit", C.LEVEL_SECONDS), ("_Nextscene", lv.next_scene),
        ("_Whichgameattribute", lv.recording), ("_Whichgameattribute2", lv.limit),
        ("_heart", C.HEART_AID), ("_postion", 1),
        ("_postion0", C.LANES[0]), ("_postion1", C.LANES[1]), ("_postion2", C.LANES[2]),
    ]
    return [(level_attribute_id(f), v) for f, v in values]


def scene_xml(scene):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             "<scene %s>" % attrs(depth=1, width=C.GAME_WIDTH, height=C.GAME_HEIGHT,
                                  tilew=C.TILE, tileh=C.TILE, gravx=0, gravy=0,
                                  eventsnippetid=C.SCENE_SHEET_BASE + scene.id)]
    if scene.actors:
        lines.append("  <actors>")
        for a in scene.actors:
            lines.append("    <actor %s/>" % attrs(aid=a.aid, x=a.x, y=a.y, sx=1, sy=1, z=0, a=0,
                                                   group=3, id=a.type, c="false"))
        lines.append("  </actors>")
    else:
        lines.append("  <actors/>")
    snippets = []
    if scene.level:
        snippets.append("    <snippet %s>" % attrs(id=C.DESIGN_LEVEL, enabled="true"))
        for aid, val in level_values(scene):
            snippets.append("      <value %s/>" % attrs(id=aid, val=val))
        snippets.append("    </snippet>")
    for b in scene.behaviours:
        snippets.append("    <snippet %s/>" % attrs(id=b, enabled="true"))
    if snippets:
        lines += ["  <snippets>"] + snippets + ["  </snippets>"]
    else:
        lines.append("  <snippets/>")
    lines += ["  <joints/>", "  <regions/>", "  <terrainRegions/>", "  <terrain/>", "  <layers>"]
    r, g, b = scene.colour
    lines.append("    <color-bg %s/>" % attrs(red=r, green=g, blue=b))
    lines.append("    <layer %s/>" % attrs(id=0, order=0, name="Stage", scrollFactorX=1,
                                           scrollFactorY=1, opacity=100, blendMode="NORMAL"))
    lines += ["  </layers>", "</scene>"]
    return "\n".join(lines) + "\n"


def scene_tiles():
    """The tile file of a scene without tiles: one record for layer 0 with no runs."""
    record = struct.pack(">ii", 0, 0)
    return struct.pack(">i", len(record)) + record


KIND_BY_EXTENSION = {".xml": "TEXT", ".fnt": "TEXT", ".png": "IMAGE", ".scn": "BINARY"}


def manifest(game_dir):
    """Every file under game_dir but the manifest itself, by its path, in path order."""
    entries = []
    for root, _, files in os.walk(game_dir):
        for name in files:
            path = os.path.relpath(os.path.join(root, name), game_dir).replace(os.sep, "/")
            if path == "manifest":
                continue
            ext = os.path.splitext(name)[1]
            if ext == ".ogg":
                kind = "MUSIC" if path.startswith("assets/music/") else "SOUND"
            else:
                kind = KIND_BY_EXTENSION[ext]
            entries.append({"id": path, "path": path, "type": kind})
    entries.sort(key=lambda e: e["id"])
    return json.dumps(entries, indent=1) + "\n"


def generate(game_dir):
    data = os.path.join(game_dir, "assets", "data")
    write(os.path.join(data, "game.xml"), game_xml())
    write(os.path.join(data, "resources.xml"), resources_xml())
    write(os.path.join(data, "behaviors.xml"), behaviors_xml())
    write(os.path.join(data, "scenes.xml"), scenes_xml())
    for scene in C.SCENES:
        write(os.path.join(data, "scene-%d.xml" % scene.id), scene_xml(scene))
        with open(os.path.join(data, "scene-%d.scn" % scene.id), "wb") as f:
            f.write(scene_tiles())


def write_manifest(game_dir):
    write(os.path.join(game_dir, "manifest"), manifest(game_dir))
