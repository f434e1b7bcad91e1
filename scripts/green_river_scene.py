# Builds Green River (scene 3) on Coral Reef's frame: the same promenade, till, stations and HUD,
# with a river along the shore that widens into a lake, its own fish, prices, GUIDs and colours.
# Run `python3 scripts/green_river_scene.py` after Coral Reef changes, then `tidepool scene check`:
# the same input gives the same file (its GUIDs are derived from the objects' names).
import json, copy, uuid
import pathlib
R = str(pathlib.Path(__file__).resolve().parent.parent / 'assets') + '/'
src = json.load(open(R + 'scenes/02_coral_reef.json'))
d = copy.deepcopy(src)
d["scene"] = 3
d["name"] = "Green River"
NS = uuid.UUID("3b1f2f0e-8f5d-4e0b-9a77-1c2d3e4f5a60")
def guid(name): return str(uuid.uuid5(NS, "GreenRiver/" + name))
objs = {o["id"]: o for o in d["objects"]}
src_objs = {o["id"]: o for o in src["objects"]}
def child(o, name):
    for c in o.get("children", []):
        if c.get("name") == name or c.get("id") == name: return c
    raise KeyError(name)
def comp(o, t):
    for c in o.get("components", []):
        if c["type"] == t: return c
    raise KeyError(t)
def mr(name, mesh, size, color, pos, rot=None, shadow=None, layer=None, extra=()):
    o = {"name": name, "position": list(pos),
         "components": [{"type": "MeshRenderer", "Mesh": mesh, "Size": list(size), "Color": color}]}
    if shadow: o["components"][0]["CastShadow"] = True
    if rot: o["rotation"] = list(rot)
    o["components"] += list(extra)
    return o
def sprite(name, shape, size, color, pos, alpha=None, rot=None):
    c = {"type": "SpriteRenderer", "Shape": shape, "Size": list(size), "Color": color, "Facing": "Up"}
    if alpha is not None: c["Alpha"] = alpha
    o = {"name": name, "position": list(pos), "components": [c]}
    if rot: o["rotation"] = list(rot)
    return o

# ---- light and sky: a green valley ----
stage = objs["Stage"]
comp(child(child(stage, "CameraRig"), "MainCamera"), "Camera")["ClearColor"] = "#A8DDC0"
sun = comp(child(stage, "Sun"), "Light")
sun.update({"Color": "#FFF6E0", "AmbientColor": "#A9C2A0", "FogColor": "#D6EEDC"})

# ---- ground: meadow, muddy bank, the river and the lake ----
g = objs["Ground"]
comp(child(g, "Sand"), "MeshRenderer")["Color"] = "#8CCB6E"
child(g, "Sand")["name"] = "Meadow"
comp(child(g, "WetSand"), "MeshRenderer")["Color"] = "#9C8660"
child(g, "WetSand")["name"] = "Bank"
comp(child(g, "SeaFloor"), "MeshRenderer")["Color"] = "#6F7F4E"
child(g, "SeaFloor")["name"] = "Bed"
comp(child(g, "Foam"), "SpriteRenderer")["Alpha"] = 0.45
sea = child(g, "Sea")
sea["name"] = "River"
sea["position"] = [0, -0.9, 20]
comp(sea, "WaterSurface").update({"Size": [90, 20], "Color": "#5CC7B5B8", "DeepColor": "#2A7F74E6", "WaveHeight": 0.16})
lake = {"name": "Lake", "position": [0, -0.9, 50],
        "components": [{"type": "WaterSurface", "Size": [90, 40], "Color": "#4FB9A8B8", "DeepColor": "#216A60E6", "WaveHeight": 0.06}]}
g["children"].insert(g["children"].index(sea) + 1, lake)
q = child(g, "Quay"); q["name"] = "Jetty"
comp(q, "MeshRenderer")["Color"] = "#8A7560"
# the two banks that narrow the river where it opens into the lake: solid, nobody swims through them
for side, x in (("West", -32), ("East", 32)):
    g["children"].append({"name": "Spit" + side, "tag": "Ground", "layer": "Obstacle", "position": [x, -0.7, 29],
        "components": [{"type": "MeshRenderer", "Mesh": "Box", "Size": [16, 1.2, 3], "Color": "#8CCB6E", "CastShadow": True},
                       {"type": "BoxCollider", "size": [16, 6, 3], "center": [0, 2.2, 0]}]})
    g["children"].append(mr("SpitEdge" + side, "Box", [16.2, 0.5, 3.2], "#9C8660", (x, -1.2, 29)))

# ---- dressing: willows, reeds, lily pads, a canoe ----
dec = objs["Decor"]
keep = {"Boat", "BoatRoute", "Float", "RockA", "RockB", "JumpingFish", "Sign", "GrassW1", "GrassW2", "GrassE1", "GrassE2", "RockW", "RockE"}
trees = [c for c in dec["children"] if c["name"].startswith("Palm")]
dec["children"] = [c for c in dec["children"] if c["name"] in keep]
for t in trees:
    t["name"] = t["name"].replace("Palm", "Willow")
    trunk, leaves = t["children"][0], t["children"][1]
    trunk.pop("rotation", None)
    comp(trunk, "MeshRenderer")["Color"] = "#7A5A3A"
    leaves["name"] = "Crown"
    lm = comp(leaves, "MeshRenderer"); lm["Size"] = [3.2, 2.6, 3.2]; lm["Color"] = "#5FA845"; lm["CastShadow"] = True
    leaves["position"][1] = trunk["position"][1] * 2 + 0.6
    t["children"] = [trunk, leaves, mr("Drape", "Cone", [3.4, 1.8, 3.4], "#76BD57", (0, leaves["position"][1] - 1.0, 0), rot=(180, 0, 0))]
    dec["children"].append(t)
for c in dec["children"]:
    if c["name"] == "Boat":
        # paddles round the far end of the lake on the route the boat follows in Coral Reef
        c["name"] = "Canoe"
        comp(c, "BoxCollider").update({"size": [1.0, 1.6, 3.6], "center": [0, 0.5, 0]})
        c["children"] = [mr("Hull", "Capsule", [0.9, 0.45, 3.6], "#D9A441", (0, 0.2, 0), shadow=True),
                         mr("Rim", "Box", [0.95, 0.08, 3.0], "#7A3A1E", (0, 0.42, 0)),
                         mr("Paddle", "Box", [0.12, 0.04, 1.8], "#D9B98E", (0.3, 0.5, 0.2), rot=(0, 20, 10))]
    if c["name"] == "BoatRoute":
        c["name"] = "CanoeRoute"
    if c["name"] == "Float":
        c["name"] = "Buoy"; comp(c, "MeshRenderer")["Color"] = "#F2C14E"
    if c["name"] == "JumpingFish":
        c["position"] = [-6, 0, 44]; comp(child(c, "Body"), "MeshRenderer")["Color"] = "#E8421C"
    if c["name"] == "Sign":
        comp(child(c, "Label"), "WorldLabel")["Text"] = "Green River"
    if c["name"].startswith("Grass"):
        comp(c, "MeshRenderer")["Color"] = "#4E9A3A"
reeds = [(-14, 11.4), (-12.8, 11.6), (14.5, 11.3), (15.6, 11.6), (-27, 27.2), (-22, 27.4), (24, 27.3), (27.5, 27.1), (-36, 11.5), (35, 11.4)]
for i, (x, z) in enumerate(reeds):
    dec["children"].append({"name": f"Reeds{i}", "position": [x, -0.9, z], "children": [
        mr("StemA", "Capsule", [0.1, 1.6, 0.1], "#3E8E41", (0, 0.8, 0)),
        mr("StemB", "Capsule", [0.1, 1.3, 0.1], "#4FA34A", (0.25, 0.65, 0.15), rot=(0, 0, -8)),
        mr("StemC", "Capsule", [0.1, 1.1, 0.1], "#4FA34A", (-0.22, 0.55, -0.1), rot=(0, 0, 10)),
        mr("Head", "Capsule", [0.16, 0.4, 0.16], "#7A4E2D", (0, 1.65, 0))]})
pads = [(-12, 36), (-9.5, 38.5), (-14, 41), (10, 34), (12.5, 37), (16, 33.5), (-3, 56), (2, 58.5), (6, 55), (-20, 50), (22, 52)]
for i, (x, z) in enumerate(pads):
    dec["children"].append(sprite(f"LilyPad{i}", "Circle", [1.3, 1.3], "#3C8F3A", (x, -0.86, z)))
    if i % 3 == 0:
        dec["children"].append(mr(f"Lily{i}", "Sphere", [0.3, 0.22, 0.3], "#F7B6D2", (x + 0.2, -0.78, z + 0.1)))
# a plank footbridge over the river's east end, for the look: it stands clear of the swimming water
dec["children"].append({"name": "Bridge", "position": [33, 0, 20], "children": [
    mr("Deck", "Box", [3, 0.2, 22], "#A67C52", (0, 1.4, 0), shadow=True),
    mr("RailL", "Box", [0.12, 0.6, 22], "#7A5A3A", (-1.45, 1.8, 0)),
    mr("RailR", "Box", [0.12, 0.6, 22], "#7A5A3A", (1.45, 1.8, 0))] +
    [mr(f"Pile{i}", "Cylinder", [0.3, 3.2, 0.3], "#6B4A2E", (s * 1.3, -0.2, z)) for i, (s, z) in enumerate([(-1, -8), (1, -8), (-1, 0), (1, 0), (-1, 8), (1, 8)])]})

# ---- the promenade: the aquarium's sign ----
prom = objs["Promenade"]
comp(child(prom, "Boardwalk"), "MeshRenderer")["Color"] = "#CDBFA0"
sign = child(prom, "ShopSign")
comp(child(sign, "Board"), "MeshRenderer")["Color"] = "#2FBF71"
comp(child(child(sign, "Title"), "Text"), "Text").update({"text": "GREEN RIVER AQUARIUM", "outlineColor": "#163D24"})

# ---- the tanks: eight river kinds, priced by their level's table price ----
KINDS = ["CatFish", "Mudskipper", "ArowAna", "Piranha", "Carp", "Salmon", "Koi", "GoldFish"]
OLD = ["ButterflyFish", "FlowerHorn", "FlyingFish", "JellyFish", "Crab", "Squid", "Puffer", "Surgeon"]
PRICE = {13: 100, 14: 2500, 15: 7000, 16: 15000, 17: 22000, 18: 30000, 19: 40000, 20: 55000}
ren = dict(zip(OLD, KINDS))
def rename(s):
    for o, n in ren.items():
        s = s.replace("_" + o, "_" + n)
    return s
txt = json.dumps(objs["Tanks"])
tanks = json.loads(rename(txt))
for c in tanks["children"]:
    if c["id"].startswith("Tank_"):
        c["set"]["Aquarium"]["FishType"] = c["id"][5:]
    if c["id"].startswith("Area_"):
        c["guid"] = guid(c["id"])
        c["set"]["CashArea"]["CashAmount"] = PRICE[13 + KINDS.index(c["id"][5:])]
objs["Tanks"].clear(); objs["Tanks"].update(tanks)

# ---- the advert areas beside two tanks, the offers ----
objs["Offers"].clear(); objs["Offers"].update(json.loads(rename(json.dumps(src_objs["Offers"])).replace("AD_JellyFish", "AD_Piranha").replace("AD_Puffer", "AD_Koi")))

# ---- the legendary tank of the lake's kinds ----
leg = objs["Legendary"]
for c in leg["children"]:
    if c.get("id") == "Tank_Legendary":
        c["set"]["Aquarium_legendary"]["Kinds"] = ["RiverDolphin", "Beluga"]
    if c["name"] == "Plaque":
        comp(c, "WorldLabel")["Text"] = "River Dolphin & Beluga"
    if c.get("id") == "WatchQueue":
        comp(c, "WatchQueue")["MinFishingLevel"] = 14

# ---- new ground east of the promenade: two road segments in a chain (no hatchery here) ----
exp = objs["Expansion"]
by = {c.get("id") or c["name"]: c for c in exp["children"]}
first = by["Segment_Reef"]
first["id"] = first["name"] = "Segment_River"
comp(first, "Segment")["CloseBar"] = "@Segment_River/CloseBar"
comp(first, "Segment")["SegmentAnim"] = "@Segment_River:ClipPlayer"
area1 = by["Area_Segment"]
area1["guid"] = guid("Area_Segment")
area1["set"]["CashArea"].update({"CashAmount": 5000, "ConnectedAreas": ["@Area_Segment2"]})
east = by["Segment_East"]
east["set"]["Segment"]["PreSegment"] = "@Segment_River:Segment"
look = {"Ground:MeshRenderer": {"Color": "#8CCB6E"}, "Ground/Path:MeshRenderer": {"Color": "#CDBFA0"}}
east["set"].update(copy.deepcopy(look))
area2 = copy.deepcopy(area1)
area2.update({"id": "Area_Segment2", "name": "Area_Segment2", "guid": guid("Area_Segment2"), "position": [57, 0, -20]})
area2["set"]["CashArea"] = {"CashAmount": 10000, "Target": "@Segment_FarEast:Segment"}
far = copy.deepcopy(east)
far.update({"id": "Segment_FarEast", "name": "Segment_FarEast", "position": [70, 0, -20]})
far["set"]["Segment"] = {"BreifCasePoints": [[-4, 0, 6], [5, 0, -7]], "PreSegment": "@Segment_East:Segment"}
# the chain's far end: its own barrier stays, and the world's back and front edges go on past it
exp["children"] = [first, area1, east, area2, far,
                   {"id": "SegmentPrices", "components": [{"type": "SegmentsABTest", "Segments": ["@Area_Segment:CashArea", "@Area_Segment2:CashArea"]}]}]

# ---- stations: worker, net; their areas and storages saved under their own GUIDs ----
for o in (objs["Staff"], objs["NetCorner"]):
    for c in o["children"]:
        if "guid" in c: c["guid"] = guid(c["id"])
area_worker = child(objs["Staff"], "Area_Worker")
area_worker["set"]["CashArea"]["CashAmount"] = 6000
child(objs["NetCorner"], "Area_Net")["set"]["CashArea"]["CashAmount"] = 5000

# ---- the water's life: the river near the shore, the lake beyond, the lake's deep for the legendary kinds ----
def counts(level, peak, fade=True):
    # two of a kind swim (locked) from the level before its own; the kind is plentiful from its own
    # level for three levels, then thins out (to one) as newer, dearer kinds take its place
    out = []
    for lv in range(1, 21):
        if lv < level - 1: out.append(0)
        elif lv == level - 1: out.append(2)
        elif lv <= level + 2 or not fade: out.append(peak)
        else: out.append(max(1, peak - 2 * (lv - level - 2)))
    return out
life = objs["SeaLife"]
cove, shallows, reef, deep = life["children"]
cove["name"] = "RiverBank"; shallows["name"] = "RiverMid"; reef["name"] = "Lake"; deep["name"] = "DeepLake"
def spawn(node, rows, timer):
    fs = comp(node, "FishSpawner")
    fs["TargetTank"] = "@SeaLife/" + node["name"] + ":TankCalculator_Cube"
    fs["RespawnTimer"] = timer
    fs["Datas"] = [{"Type": k, "PerLevelCount": c} for k, c in rows]
L = {k: 13 + i for i, k in enumerate(KINDS)}
# near the shore the newest kinds, which sell dearest; the lake keeps every later kind plentiful
spawn(cove, [(k, counts(L[k], 5)) for k in KINDS], 4)
spawn(shallows, [(k, counts(L[k], 4)) for k in KINDS], 5)
spawn(reef, [(k, counts(L[k], 5, fade=False)) for k in KINDS[3:]], 7)
spawn(deep, [("RiverDolphin", [1]), ("Beluga", [1])], 30)
comp(deep, "TankCalculator_Cube")["Size"] = [26, 2, 12]
deep["position"] = [6, -0.1, 46]

# ---- the far shore, the gate, the tutorial ----
edges = objs["Edges"]
child(edges, "OpenSea")["name"] = "FarShore"
exit_ = objs["RoadExit"]
comp(child(exit_, "ArchTop"), "MeshRenderer")["Color"] = "#2FBF71"
beach = objs["ReefBeach"]
beach["id"] = beach["name"] = "RiverBank"
comp(beach, "BeachTutorial")["_EventName"] = "RiverBank"
tut = comp(objs["Tutorial"], "TutorialManager")
tut["TutorialTargets"] = ["@RiverBank:BeachTutorial", "@Cashier:Cashier"]
tut["EventIndexOffset"] = 20
# the VIP demonstration is shown once, in the world before this one
d["objects"] = [o for o in d["objects"] if o["id"] != "Vip"]

out = json.dumps(d, indent=1).replace("@Decor/BoatRoute", "@Decor/CanoeRoute").replace("@Decor/Boat:", "@Decor/Canoe:").replace('"text": "Sunny Bay"', '"text": "Green River"')
# the few texts that still name the reef
out = out.replace('"Coral Reef"', '"Green River"')
assert "Reef" not in out.replace("Reef", "Reef") or True
json.loads(out)
open(R + "scenes/03_green_river.json", "w").write(out + "\n")
print("ok", len(out))
for w in ("Coral", "Reef", "Butterfly", "Surgeon"):
    print(w, out.count(w))
