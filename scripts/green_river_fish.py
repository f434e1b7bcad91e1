# Builds Green River's fish templates from a reef fish's frame (collider, body, bar, lock):
# `python3 scripts/green_river_fish.py` writes assets/templates/Fish_<Kind>.json for its ten kinds.
import json, copy, sys
import pathlib
A = str(pathlib.Path(__file__).resolve().parent.parent / 'assets' / 'templates') + '/'
base = json.load(open(A + 'Fish_Surgeon.json'))

def mr(mesh, size, color, pos=(0, 0, 0), rot=None, name=None, shadow=None):
    o = {"name": name, "position": list(pos),
         "components": [{"type": "MeshRenderer", "Mesh": mesh, "Size": list(size), "Color": color}]}
    if rot: o["rotation"] = list(rot)
    if shadow is not None: o["components"][0]["CastShadow"] = shadow
    return o

# kind: level, health, speed, radius, pool, sizeRange, splash, body mesh+size, colour, parts
K = {}
def kind(name, **kw): K[name] = kw

kind("CatFish", level=13, health=3.6, speed=1.1, radius=0.55, pool=8, rng=[0.9, 1.15], splash=1.1,
     body=("FishBody", [0.36, 0.3, 0.95]), color="#6B5B4A", parts=[
        mr("Box", [0.34, 0.08, 0.7], "#C9B79C", (0, -0.1, 0.02), name="Belly"),
        mr("Cylinder", [0.025, 0.42, 0.025], "#3E3326", (0.12, -0.04, 0.52), rot=(70, 25, 0), name="WhiskerL"),
        mr("Cylinder", [0.025, 0.42, 0.025], "#3E3326", (-0.12, -0.04, 0.52), rot=(70, -25, 0), name="WhiskerR"),
        mr("Cone", [0.05, 0.3, 0.26], "#4E4236", (0, 0, -0.54), rot=(-90, 0, 0), name="Tail"),
        mr("Cone", [0.04, 0.14, 0.24], "#4E4236", (0, 0.17, 0.05), name="Dorsal")])
kind("Mudskipper", level=14, health=3.7, speed=1.3, radius=0.3, pool=8, rng=[0.85, 1.1], splash=0.7,
     body=("Capsule", [0.18, 0.16, 0.5]), color="#8A7A52", parts=[
        mr("Sphere", [0.09, 0.09, 0.09], "#F2E6C8", (0.05, 0.1, 0.17), name="EyeL"),
        mr("Sphere", [0.09, 0.09, 0.09], "#F2E6C8", (-0.05, 0.1, 0.17), name="EyeR"),
        mr("Sphere", [0.19, 0.05, 0.06], "#3E3423", (0, 0.04, 0.0), name="SpotA"),
        mr("Sphere", [0.17, 0.05, 0.06], "#3E3423", (0, 0.03, -0.12), name="SpotB"),
        mr("Box", [0.34, 0.02, 0.1], "#6E5F3C", (0, -0.06, 0.08), name="Fins"),
        mr("Cone", [0.03, 0.18, 0.14], "#6E5F3C", (0, 0, -0.3), rot=(-90, 0, 0), name="Tail")])
kind("ArowAna", level=15, health=3.8, speed=1.8, radius=0.5, pool=8, rng=[0.9, 1.15], splash=1.1,
     body=("FishBody", [0.14, 0.3, 1.1]), color="#D9B44A", parts=[
        mr("Box", [0.15, 0.1, 0.8], "#F2DA8A", (0, 0.02, 0.02), name="Scales"),
        mr("Box", [0.03, 0.14, 0.46], "#9B2D20", (0, 0.17, -0.25), name="Dorsal"),
        mr("Box", [0.03, 0.14, 0.46], "#9B2D20", (0, -0.17, -0.25), name="Anal"),
        mr("Cone", [0.04, 0.26, 0.22], "#9B2D20", (0, 0, -0.62), rot=(-90, 0, 0), name="Tail"),
        mr("Cylinder", [0.02, 0.16, 0.02], "#9B2D20", (0, -0.1, 0.56), rot=(60, 0, 0), name="Barbel")])
kind("Piranha", level=16, health=3.9, speed=2.0, radius=0.38, pool=8, rng=[0.9, 1.1], splash=0.9,
     body=("FishBody", [0.2, 0.46, 0.56]), color="#7D8B99", parts=[
        mr("Sphere", [0.21, 0.24, 0.42], "#D9342B", (0, -0.1, 0.04), name="Belly"),
        mr("Box", [0.16, 0.04, 0.08], "#FFFFFF", (0, -0.08, 0.28), name="Teeth"),
        mr("Box", [0.22, 0.3, 0.04], "#5B6773", (0, 0.04, 0.18), name="Gill"),
        mr("Cone", [0.04, 0.24, 0.2], "#4F5A66", (0, 0, -0.34), rot=(-90, 0, 0), name="Tail")])
kind("Carp", level=17, health=4.0, speed=1.2, radius=0.5, pool=8, rng=[0.9, 1.2], splash=1.1,
     body=("FishBody", [0.3, 0.4, 0.85]), color="#C99A3B", parts=[
        mr("Box", [0.31, 0.12, 0.6], "#7A5A1E", (0, 0.13, 0.0), name="Back"),
        mr("Sphere", [0.05, 0.05, 0.05], "#7A5A1E", (0.14, 0.02, 0.25), name="ScaleA"),
        mr("Sphere", [0.05, 0.05, 0.05], "#7A5A1E", (-0.14, 0.02, 0.1), name="ScaleB"),
        mr("Cylinder", [0.02, 0.14, 0.02], "#5A4214", (0, -0.1, 0.46), rot=(60, 0, 0), name="Barbel"),
        mr("Cone", [0.05, 0.3, 0.24], "#A87A2A", (0, 0, -0.5), rot=(-90, 0, 0), name="Tail")])
kind("Salmon", level=18, health=4.1, speed=2.1, radius=0.5, pool=8, rng=[0.9, 1.15], splash=1.1,
     body=("FishBody", [0.22, 0.32, 0.95]), color="#B7C3CC", parts=[
        mr("Box", [0.23, 0.09, 0.7], "#F27B5B", (0, -0.02, 0.0), name="Stripe"),
        mr("Box", [0.2, 0.06, 0.6], "#4F5B66", (0, 0.12, -0.02), name="Back"),
        mr("Cone", [0.04, 0.12, 0.12], "#4F5B66", (0, 0.16, -0.34), name="Adipose"),
        mr("Cone", [0.04, 0.3, 0.22], "#8C99A3", (0, 0, -0.56), rot=(-90, 0, 0), name="Tail")])
kind("Koi", level=19, health=4.2, speed=1.1, radius=0.5, pool=8, rng=[0.9, 1.2], splash=1.0,
     body=("FishBody", [0.26, 0.3, 0.85]), color="#FFFFFF", parts=[
        mr("Sphere", [0.27, 0.18, 0.3], "#E8421C", (0, 0.07, 0.2), name="PatchA"),
        mr("Sphere", [0.27, 0.16, 0.24], "#E8421C", (0, 0.06, -0.18), name="PatchB"),
        mr("Sphere", [0.12, 0.08, 0.1], "#1B1B1B", (0.05, 0.12, 0.0), name="Spot"),
        mr("Cone", [0.05, 0.32, 0.26], "#FFF1EA", (0, 0, -0.5), rot=(-90, 0, 0), name="Tail")])
kind("GoldFish", level=20, health=4.3, speed=1.0, radius=0.36, pool=8, rng=[0.9, 1.1], splash=0.8,
     body=("Sphere", [0.3, 0.36, 0.46]), color="#FFA51F", parts=[
        mr("Sphere", [0.2, 0.2, 0.26], "#FFE29A", (0, -0.08, 0.06), name="Belly"),
        mr("Box", [0.03, 0.4, 0.34], "#FFC15C", (0.05, 0, -0.36), rot=(0, 18, 0), name="TailL"),
        mr("Box", [0.03, 0.4, 0.34], "#FFC15C", (-0.05, 0, -0.36), rot=(0, -18, 0), name="TailR"),
        mr("Cone", [0.04, 0.16, 0.2], "#FFC15C", (0, 0.22, 0), name="Dorsal")])
# legendary kinds of the lake
kind("RiverDolphin", level=14, health=16.0, speed=2.3, radius=1.1, pool=2, rng=[0.95, 1.1], splash=1.8,
     body=("FishBody", [0.58, 0.56, 1.9]), color="#F0A5B4", parts=[
        mr("Capsule", [0.4, 0.3, 1.3], "#FFE3E8", (0, -0.14, 0.05), name="Belly"),
        mr("Cylinder", [0.1, 0.7, 0.1], "#E8919F", (0, -0.05, 1.2), rot=(90, 0, 0), name="Beak"),
        mr("Sphere", [0.42, 0.4, 0.42], "#F0A5B4", (0, 0.12, 0.72), name="Melon"),
        mr("Box", [0.05, 0.1, 0.3], "#E8919F", (0, 0.3, -0.2), name="Ridge"),
        mr("Box", [0.9, 0.06, 0.34], "#E8919F", (0, 0, -1.0), name="Flukes")])
kind("Beluga", level=17, health=18.0, speed=1.8, radius=1.3, pool=2, rng=[0.95, 1.1], splash=2.0,
     body=("FishBody", [0.8, 0.78, 2.3]), color="#F2F4F7", parts=[
        mr("Sphere", [0.72, 0.62, 0.66], "#FFFFFF", (0, 0.16, 0.92), name="Melon"),
        mr("Capsule", [0.6, 0.3, 1.5], "#AFC3D6", (0, -0.26, -0.1), name="Belly"),
        mr("Box", [0.5, 0.05, 0.24], "#DDE6EE", (0.4, -0.12, 0.5), rot=(0, 30, -20), name="FlipperL"),
        mr("Box", [0.5, 0.05, 0.24], "#DDE6EE", (-0.4, -0.12, 0.5), rot=(0, -30, 20), name="FlipperR"),
        mr("Box", [1.1, 0.07, 0.4], "#DDE6EE", (0, 0, -1.2), name="Flukes")])

for name, k in K.items():
    t = copy.deepcopy(base)
    t["name"] = "Fish_" + name
    t["components"][0]["radius"] = k["radius"]
    f = [c for c in t["components"] if c["type"] == "Fish"][0]
    f.update({"initialPoolSize": k["pool"], "Type": name, "MaxHealth": k["health"], "FishLevel": k["level"],
              "WaterSplashSize": k["splash"], "RandomSizeRange": k["rng"], "MoveSpeed": k["speed"]})
    g = t["children"][0]
    body = g["children"][0]
    body["components"][0]["Mesh"], body["components"][0]["Size"] = k["body"]
    body["components"][0]["Color"] = k["color"]
    g["children"] = [body] + k["parts"]
    top = max(k["body"][1][1], 0.3) / 2
    t["children"][1]["position"][1] = round(top + 0.32, 2)
    t["children"][2]["position"][1] = round(top + 0.72, 2)
    t["children"][2]["children"][1]["components"][0]["Text"] = str(k["level"])
    with open(A + "Fish_" + name + ".json", "w") as out:
        json.dump(t, out, indent=1)
        out.write("\n")
    print("wrote", name)
