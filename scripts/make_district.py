#!/usr/bin/env python3
"""Writes the test district into data/Scenes/Game.scene.json.

The district is the root object "District": 400 m x 400 m of ground, streets and blocks,
buildings of several heights, a ramp up to a car-park roof, a swimming pool and loose props,
with the navigation surface that bakes it. The street furniture under "City" (stashed by the
sector grid: props, respawn points of pickups and barrels, a collection) and the game modes'
start points ("StartPoints") are written too. Other objects of the scene are left as they are.
The factions, the traffic manager with the sidewalk graph (data/Roads/PedestrianRoadMap), the
NPC respawn points ("NpcSpawns") and the pickup, collection, armour, prop and explosion services
("CombatServices") are written as well. Run it again after changing the layout:

    python3 scripts/make_district.py
"""
import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCENE = os.path.join(ROOT, "data", "Scenes", "Game.scene.json")

# Layer numbers of data/Physics/PhysicsSettings.json.
WATER, TERRAIN, SIMPLE_STATIC, COMPLEX_STATIC, SMALL_DYNAMIC = 4, 8, 9, 10, 13

HALF = 200.0        # the district spans -200..200 on x and z
ROAD_W = 12.0
ROADS_X = [-150.0, -50.0, 50.0, 150.0]   # north-south streets (constant x)
ROADS_Z = [-160.0, -60.0, 40.0, 140.0]   # east-west streets (constant z)
# The test lane: a street along x = 0 from the south edge to the ramp.
LANE_Z = (-HALF, -130.0)
RAMP = {"x": (-5.0, 5.0), "z": (-130.0, -100.0), "top": 15.0}
CAR_PARK = {"x": (-15.0, 15.0), "z": (-100.0, -76.0), "top": 15.0}
POOL = {"x": (-10.0, 10.0), "z": (-16.0, -4.0), "floor": -3.5, "water": -0.4}
GROUND_BOTTOM = -4.0
HEIGHTS = [6, 12, 20, 30, 45, 60, 9, 25]


def v3(x, y, z):
    return {"x": round(x, 4), "y": round(y, 4), "z": round(z, 4)}


def box(name, lo, hi, layer, material, trigger=False):
    """A static box from its lower and upper corners (x, y, z)."""
    centre = [(a + b) / 2 for a, b in zip(lo, hi)]
    size = [b - a for a, b in zip(lo, hi)]
    collider = {"$type": "BoxCollider", "size": v3(*size)}
    if trigger:
        collider["isTrigger"] = True
    return {
        "name": name,
        "layer": layer,
        "components": [
            {"$type": "Transform", "localPosition": v3(*centre)},
            collider,
            {"$type": "MeshRenderer", "sharedMaterials": [{"resource": "Materials/" + material}]},
        ],
    }


def ground():
    px, pz = POOL["x"], POOL["z"]
    top, bottom = 0.0, GROUND_BOTTOM
    parts = [
        box("GroundWest", (-HALF, bottom, -HALF), (px[0], top, HALF), TERRAIN, "Ground"),
        box("GroundEast", (px[1], bottom, -HALF), (HALF, top, HALF), TERRAIN, "Ground"),
        box("GroundSouth", (px[0], bottom, -HALF), (px[1], top, pz[0]), TERRAIN, "Ground"),
        box("GroundNorth", (px[0], bottom, pz[1]), (px[1], top, HALF), TERRAIN, "Ground"),
    ]
    return parts


def streets():
    out = []
    # Road surfaces sit 1 cm above the ground so that they show; the bump is below any step.
    for i, x in enumerate(ROADS_X):
        out.append(box("StreetNS%d" % i, (x - ROAD_W / 2, -0.5, -HALF), (x + ROAD_W / 2, 0.01, HALF), TERRAIN, "Road"))
    for i, z in enumerate(ROADS_Z):
        out.append(box("StreetEW%d" % i, (-HALF, -0.5, z - ROAD_W / 2), (HALF, 0.01, z + ROAD_W / 2), TERRAIN, "Road"))
    out.append(box("TestLane", (-ROAD_W / 2, -0.5, LANE_Z[0]), (ROAD_W / 2, 0.01, LANE_Z[1]), TERRAIN, "Road"))
    return out


def spans(roads):
    """The free spans between the streets (and the district's edges)."""
    edges = [-HALF] + [e for r in roads for e in (r - ROAD_W / 2, r + ROAD_W / 2)] + [HALF]
    return [(edges[i], edges[i + 1]) for i in range(0, len(edges), 2)]


def overlaps(a, b):
    return a[0][0] < b[0][1] and b[0][0] < a[0][1] and a[1][0] < b[1][1] and b[1][0] < a[1][1]


def buildings():
    reserved = [
        ((-44.0, 44.0), (-154.0, -66.0)),  # the ramp and the car park
        ((-44.0, 44.0), (-54.0, 34.0)),    # the plaza with the pool
        ((-ROAD_W / 2, ROAD_W / 2), (-HALF, -130.0)),
    ]
    out = []
    n = 0
    for bx in spans(ROADS_X):
        for bz in spans(ROADS_Z):
            w, d = bx[1] - bx[0], bz[1] - bz[0]
            cols = 2 if w > 60 else 1
            rows = 2 if d > 60 else 1
            cw, rd = w / cols, d / rows
            for c in range(cols):
                for r in range(rows):
                    x0, x1 = bx[0] + c * cw + 5, bx[0] + (c + 1) * cw - 5
                    z0, z1 = bz[0] + r * rd + 5, bz[0] + (r + 1) * rd - 5
                    if any(overlaps(((x0, x1), (z0, z1)), res) for res in reserved):
                        continue
                    h = HEIGHTS[n % len(HEIGHTS)]
                    material = "Glass" if h >= 30 else "Building"
                    out.append(box("Building%d" % n, (x0, 0.0, z0), (x1, h, z1), COMPLEX_STATIC, material))
                    n += 1
    return out


def ramp_and_car_park():
    out = []
    rx, rz, top = RAMP["x"], RAMP["z"], RAMP["top"]
    length = rz[1] - rz[0]
    theta = math.atan2(top, length)
    thickness = 0.6
    # A slab turned about x by -theta rises toward +z; its upper face runs from (z0, 0) to
    # (z1, top), so its centre lies half a thickness below along the face's normal.
    cy = top / 2 - thickness / 2 * math.cos(theta)
    cz = (rz[0] + rz[1]) / 2 + thickness / 2 * math.sin(theta)
    out.append({
        "name": "Ramp",
        "layer": COMPLEX_STATIC,
        "components": [
            {"$type": "Transform", "localPosition": v3((rx[0] + rx[1]) / 2, cy, cz),
             "localRotation": {"x": round(math.sin(-theta / 2), 6), "y": 0, "z": 0, "w": round(math.cos(theta / 2), 6)}},
            {"$type": "BoxCollider", "size": v3(rx[1] - rx[0], thickness, math.hypot(length, top))},
            {"$type": "MeshRenderer", "sharedMaterials": [{"resource": "Materials/Road"}]},
        ],
    })
    cx, czr, ctop = CAR_PARK["x"], CAR_PARK["z"], CAR_PARK["top"]
    out.append(box("CarPark", (cx[0], 0.0, czr[0]), (cx[1], ctop, czr[1]), COMPLEX_STATIC, "Building"))
    return out


def pool():
    px, pz, floor, water = POOL["x"], POOL["z"], POOL["floor"], POOL["water"]
    out = [box("PoolFloor", (px[0], GROUND_BOTTOM, pz[0]), (px[1], floor, pz[1]), TERRAIN, "Ground")]
    # Steps out of the water at the west end, 0.4 m apart.
    for i, y in enumerate([-2.7, -1.9, -1.1, -0.4]):
        out.append(box("PoolStep%d" % i, (px[0], floor, pz[0]), (px[0] + 0.8 * (4 - i), y, pz[0] + 3), SIMPLE_STATIC, "Prop"))
    # The water volume's origin is its surface: water sensors read the height there.
    depth = water - floor
    out.append({
        "name": "PoolWater",
        "layer": WATER,
        "components": [
            {"$type": "Transform", "localPosition": v3((px[0] + px[1]) / 2, water, (pz[0] + pz[1]) / 2)},
            {"$type": "BoxCollider", "isTrigger": True, "size": v3(px[1] - px[0], depth, pz[1] - pz[0]),
             "center": v3(0, -depth / 2, 0)},
            {"$type": "MeshRenderer", "sharedMaterials": [{"resource": "Materials/Water"}]},
        ],
    })
    return out


def loose_props():
    out = []
    spots = [(14, -30), (16, -30), (15, -28.5), (-20, -40), (-21, -38), (25, 10), (26, 12), (-30, 20),
             (8, -170), (-8, -165), (30, -120), (-30, -110)]
    for i, (x, z) in enumerate(spots):
        out.append({
            "name": "Crate%d" % i,
            "layer": SMALL_DYNAMIC,
            "components": [
                {"$type": "Transform", "localPosition": v3(x, 0.5, z)},
                {"$type": "Rigidbody", "mass": 15},
                {"$type": "BoxCollider", "size": v3(1, 1, 1)},
                {"$type": "MeshRenderer", "sharedMaterials": [{"resource": "Materials/Prop"}]},
            ],
        })
    return out


def district():
    children = ground() + streets() + buildings() + ramp_and_car_park() + pool() + loose_props()
    return {
        "name": "District",
        "components": [
            {"$type": "Transform"},
            {"$type": "NavMeshSurface", "collectObjects": "Children",
             "layerMask": (1 << TERRAIN) | (1 << SIMPLE_STATIC) | (1 << COMPLEX_STATIC),
             "agentRadius": 0.4, "agentHeight": 1.8, "agentSlope": 45, "agentClimb": 0.4,
             "voxelSize": 0.3, "tileSize": 64},
        ],
        "children": children,
    }


def city():
    props = [("Kiosk", (20, 0, -20)), ("Bench", (-12, 0, -30)), ("Hydrant", (8, 0, -140)), ("BusStop", (-8, 0, -185))]
    children = []
    for name, (x, y, z) in props:
        children.append({
            "name": name,
            "layer": SIMPLE_STATIC,
            "components": [
                {"$type": "Transform", "localPosition": v3(x, y, z)},
                {"$type": "CityObject"},
                {"$type": "BoxCollider", "size": v3(2, 2, 2), "center": v3(0, 1, 0)},
                {"$type": "MeshRenderer", "sharedMaterials": [{"resource": "Materials/Prop"}]},
            ],
        })
    children += physics_props() + respawn_points() + [collection()]
    return {"name": "City", "components": [{"$type": "Transform"}], "children": children}


# Physics props, respawn points, pickups, a collection and explosive barrels near the test lane.
PICKUPS = ["Money", "Bullets9mm", "Energy", "HealthSmall", "HealthMedium", "HealthLarge", "BodyArmor", "GlockPickup"]


def city_object(name, pos, components, layer=SMALL_DYNAMIC, children=None):
    o = {"name": name, "layer": layer,
         "components": [{"$type": "Transform", "localPosition": v3(*pos)}, {"$type": "CityObject"}] + components}
    if children:
        o["children"] = children
    return o


def respawner(name, pos, prefab, kind, respawn_time=60, layer=0):
    return city_object(name, pos, [{"$type": "ObjectRespawner", "ObjectPrefab": {"resource": prefab},
                                    "ObjectType": kind, "RespawnTime": respawn_time}], layer)


def physics_props():
    out = []
    boxes = [(-10, 0.5, -178), (-10, 0.5, -176.8), (-10, 1.5, -177.4), (-11.2, 0.5, -177.4)]
    for i, p in enumerate(boxes):
        out.append(city_object("PropBox%d" % i, p, [
            {"$type": "BoxCollider", "size": v3(1, 1, 1)},
            {"$type": "PseudoDynamicObject", "m_Config": {"resource": "Props/Boxes"}},
            {"$type": "MeshRenderer", "sharedMaterials": [{"resource": "Materials/Prop"}]}]))
    for i, p in enumerate([(10, 0.6, -181), (11, 0.6, -182), (10.5, 0.6, -183)]):
        out.append(city_object("PropBarrel%d" % i, p, [
            {"$type": "CapsuleCollider", "radius": 0.4, "height": 1.2},
            {"$type": "PseudoDynamicObject", "m_Config": {"resource": "Props/Barrels"}},
            {"$type": "MeshRenderer", "sharedMaterials": [{"resource": "Materials/Prop"}]}]))
    # A lamp post whose pole breaks off its base under a hard push.
    pole = {"name": "Pole", "layer": SMALL_DYNAMIC, "components": [
        {"$type": "Transform", "localPosition": v3(0, 3.2, 0)},
        {"$type": "Rigidbody", "mass": 120},
        {"$type": "BoxCollider", "size": v3(0.25, 6, 0.25)},
        {"$type": "FixedJoint", "breakForce": 40000, "breakTorque": 40000},
        {"$type": "MeshRenderer", "sharedMaterials": [{"resource": "Materials/Prop"}]}]}
    out.append(city_object("LampPost", (-7.5, 0, -172), [
        {"$type": "BoxCollider", "size": v3(0.6, 0.2, 0.6), "center": v3(0, 0.1, 0)},
        {"$type": "MeshRenderer", "sharedMaterials": [{"resource": "Materials/Prop"}]}], SIMPLE_STATIC, [pole]))
    return out


def respawn_points():
    out = []
    for i, name in enumerate(PICKUPS):
        out.append(respawner("PickupPoint%s" % name, (-16, 0, -190 + 3 * i), "Prefabs/Pickups/" + name, "Pickup", 60))
    # A row of fuel barrels on a pallet west of the crime start, where the camera looks after a
    # short step to the left; one shot sets off the row. Two police officers stand beside it.
    for i, z in enumerate([-194.6, -193.6, -192.6]):
        out.append(respawner("ExplosiveBarrelPoint%d" % i, (-14, 0.6, z), "Prefabs/Props/ExplosiveBarrel", "Entity",
                             120, SMALL_DYNAMIC))
    # Each officer's point has a group of its own, so that its copy has a path of its own.
    for side, z in (("North", -190.0), ("South", -197.5)):
        point = respawner("Point", (0, 0, 0), "Prefabs/NPC/PoliceOfficer", "Entity", 60)
        point["components"] = [c for c in point["components"] if c["$type"] != "CityObject"]
        out.append(city_object("BarrelYard" + side, (-12.5, 0.05, z), [], 0, [point]))
    out.append(city_object("BarrelPallet", (-14, 0, -193.6), [
        {"$type": "BoxCollider", "size": v3(1.2, 0.6, 3.2), "center": v3(0, 0.3, 0)},
        {"$type": "MeshRenderer", "sharedMaterials": [{"resource": "Materials/Prop"}]}], SIMPLE_STATIC))
    return out


def collection():
    spots = [(-20, -175), (20, -150), (-25, -120)]
    points = [respawner("Coin%d" % i, (x, 0, z), "Prefabs/Pickups/SkarbonCoin", "CollectionItem", 0)
              for i, (x, z) in enumerate(spots)]
    return {"name": "Collections", "components": [{"$type": "Transform"}], "children": points}


def combat_services():
    pickups = [{"resource": "Prefabs/Pickups/" + n} for n in PICKUPS if n != "GlockPickup"]
    return {
        "name": "CombatServices",
        "components": [{"$type": "Transform"}],
        "children": [
            {"name": "PickUpManager", "components": [
                {"$type": "Transform"},
                {"$type": "PickUpManager", "Pickups": pickups, "HealthKitItemId": 801, "BodyArmorItemId": 802}]},
            {"name": "CollectionPickUpsManager", "components": [
                {"$type": "Transform"},
                {"$type": "CollectionPickUpsManager", "collectionsContainer": {"object": "City/Collections"}}]},
            {"name": "BodyArmorManager", "components": [{"$type": "Transform"}, {"$type": "BodyArmorManager"}]},
            {"name": "PDOManager", "components": [
                {"$type": "Transform"},
                {"$type": "PDOManager", "m_PdoConfigs": [{"resource": "Props/Boxes"}, {"resource": "Props/Barrels"}]}]},
            {"name": "ExplosionSFX", "components": [{"$type": "Transform"}, {"$type": "ExplosionSFX"}]},
        ],
    }


def start_points():
    # Crime starts at the south end of the test lane, racing at the plaza; both face north.
    points = [("Crime", (0, 0.05, -195)), ("Racing", (30, 0.05, -30))]
    return {
        "name": "StartPoints",
        "components": [{"$type": "Transform"}],
        "children": [{"name": n, "components": [{"$type": "Transform", "localPosition": v3(*p)}]} for n, p in points],
    }


def game_event_manager():
    return {
        "name": "GameEventManager",
        "components": [
            {"$type": "Transform"},
            {"$type": "GameEventManager", "gameModeSettings": [
                {"mode": "CRIME", "playerPosition": {"object": "StartPoints/Crime"}},
                {"mode": "RACING", "playerPosition": {"object": "StartPoints/Racing"}},
            ]},
        ],
    }


def player():
    """The hero: the hero template with the player's own components, named "Player"."""
    with open(os.path.join(ROOT, "data", "Prefabs", "Hero.template.json")) as f:
        text = f.read()
    # References inside the template name its root; the scene's root is "Player".
    text = text.replace('"object": "Hero"', '"object": "Player"').replace('"object": "Hero/', '"object": "Player/')
    hero = json.loads(text)
    hero["name"] = "Player"
    for c in hero["components"]:
        # A jump on flat ground lands below the fall-damage speed (10 m/s): apex about 3 m.
        if c["$type"] == "AnimationController":
            c["jumpPower"] = 8
            # The hero's powers are on in the test district.
            c["EnableClimbWalls"] = True
            c["useRope"] = True
            c["UseSuperFly"] = True
            c["UseRopeWhileFlying"] = True
    hero["tag"] = "Player"
    # The weapon slots: fists, a bat and the pistol, held at the right hand.
    holder = {"object": "Player/WeaponHolder"}
    hero["components"] += [
        {"$type": "WeaponController",
         "WeaponSet": {"Slots": [
             {"WeaponSlotType": "None", "WeaponPrefab": {"resource": "Prefabs/Weapons/Fists"}, "Placeholder": holder},
             {"WeaponSlotType": "Melee", "WeaponPrefab": {"resource": "Prefabs/Weapons/Bat"}, "Placeholder": holder},
             {"WeaponSlotType": "Additional", "WeaponPrefab": {"resource": "Prefabs/Weapons/Glock"},
              "Placeholder": holder},
             {"WeaponSlotType": "Main"},
             {"WeaponSlotType": "Heavy"},
             {"WeaponSlotType": "Universal"},
         ]},
         "AmmoText": {"object": "Canvas/AmmoText"}},
        {"$type": "Player",
         "Ragdoll": {"resource": "Prefabs/HeroRagdoll"},
         # Knocked down, the hero gets up again as the people of the district do.
         "RagdollWakeUper": {"resource": "Prefabs/NPC/WakeUper"},
         # The gauges show on the game panel's bars.
         "Health": {"Name": "Health", "Max": 100, "StatDisplay": {"object": "Canvas/Game/HealthBar"}},
         "stats": {"TimeForFullStaminaRegeneration": 60, "upgradeValues": {"resource": "Upgrades/PlayerUpgrades"},
                   "stamina": {"StatDisplay": {"object": "Canvas/Game/StaminaBar"}}},
         "StaminaPerSprint": 10, "StaminaPerSwim": 2, "StaminaPerJump": 5,
         "LandingExplosionPrefab": {"resource": "Prefabs/Effects/LandingExplosion"}},
        {"$type": "NavMeshAgent", "radius": 0.4, "height": 1.8, "speed": 3.5},
        {"$type": "PlayerInitializer"},
        {"$type": "PlayerSetuperHelper", "CameraModeType": "ThirdPerson"},
        # Drawn as its capsule until the hero has a model.
        {"$type": "MeshRenderer", "sharedMaterials": [{"resource": "Materials/Hero"}]},
    ]
    hero.setdefault("children", []).append(
        {"name": "WeaponHolder", "layer": 11,
         "components": [{"$type": "Transform", "localPosition": v3(0.25, 1.2, 0.3)}]})
    return hero


def player_manager():
    return {
        "name": "PlayerManager",
        "components": [
            {"$type": "Transform"},
            {"$type": "PlayerManager", "PlayerSignlineMask": (1 << TERRAIN) | (1 << SIMPLE_STATIC) | (1 << COMPLEX_STATIC),
             "PlayerSignlineRadius": 100},
        ],
    }


# The sidewalk graph: points every 25 m along the streets (the crossings included), two walking
# lanes on each side, beside the 12 m carriageway.
SIDEWALK_STEP = 25.0


def sidewalk_map():
    points, index = [], {}

    def at(x, z):
        key = (round(x, 3), round(z, 3))
        if key not in index:
            index[key] = len(points)
            points.append({"Point": v3(x, 0.05, z), "links": [], "LineCount": 2})
        return index[key]

    def link(a, b):
        for i, j in ((a, b), (b, a)):
            if {"Index": j} not in points[i]["links"]:
                points[i]["links"].append({"Index": j})

    lo, hi = -HALF + 10, HALF - 10
    for fixed, along in ((ROADS_X, "z"), (ROADS_Z, "x")):
        for c in fixed:
            stops = sorted(set([lo, hi] + (ROADS_Z if along == "z" else ROADS_X) +
                               [lo + k * SIDEWALK_STEP for k in range(int((hi - lo) / SIDEWALK_STEP) + 1)]))
            ids = [at(c, t) if along == "z" else at(t, c) for t in stops]
            for a, b in zip(ids, ids[1:]):
                pa, pb = points[a]["Point"], points[b]["Point"]
                if along == "x" and abs(pa["x"]) < LANE_GAP and abs(pb["x"]) < LANE_GAP and pa["z"] < -130:
                    continue
                link(a, b)
    return {"$type": "Game.Traffic.RoadMap", "SideWalkLineSize": 1.5, "SpacerWidth": ROAD_W / 2 + 0.5,
            "m_Details": points}


def traffic_manager():
    return {"name": "TrafficManager",
            "components": [{"$type": "Transform"},
                           {"$type": "Game.Traffic.TrafficManager",
                            "m_RoadMapPedestrian": {"resource": "Roads/PedestrianRoadMap"}}]}


def factions_manager():
    return {"name": "FactionsManager",
            "components": [{"$type": "Transform"},
                           {"$type": "FactionsManager", "m_RelationManager": {"resource": "Relations/RelationManager"}}]}


# NPCs of the district, each from a respawn point near the crime start (NPCs outside the active
# sectors go back to the pool): a gang member just east of the test lane's start, a police officer
# by the ramp, and pedestrians on the sidewalks of the streets x = 50 and z = -160.
NPC_SPAWNS = [("GangMember", (5.7, 0.05, -193.5), -90.0), ("PoliceOfficer", (-25.0, 0.05, -120.0), 90.0)] + [
    ("Pedestrian", (58.0, 0.05, z), 0.0) for z in (-185.0, -170.0, -135.0, -120.0)] + [
    ("Pedestrian", (x, 0.05, -160.0 + side * 8.0), 90.0) for side in (-1, 1) for x in (-40.0, 35.0)]
# No sidewalk crossing over the test lane (x = 0), so that pedestrians keep off the hero's runs.
LANE_GAP = 25.0


def npc_spawns():
    children = []
    for i, (kind, pos, yaw) in enumerate(NPC_SPAWNS):
        q = math.radians(yaw) / 2
        children.append({"name": "%s%d" % (kind, i),
                         "components": [{"$type": "Transform", "localPosition": v3(*pos),
                                         "localRotation": {"x": 0, "y": round(math.sin(q), 6), "z": 0,
                                                           "w": round(math.cos(q), 6)}},
                                        {"$type": "ObjectRespawner", "ObjectType": "Entity", "RespawnTime": 60,
                                         "ObjectPrefab": {"resource": "Prefabs/NPC/" + kind}}]})
    return {"name": "NpcSpawns", "components": [{"$type": "Transform"}], "children": children}

PARKED = [("ParkedCar", "Car", (2.5, 0.3, -185.0)), ("ParkedMotorbike", "Motorbike", (-4.0, 0.3, -188.0))]


def parked_vehicle(name, template, pos):
    """A vehicle template parked on the test lane, facing north."""
    with open(os.path.join(ROOT, "data", "Prefabs", "Vehicles", template + ".template.json")) as f:
        text = f.read()
    text = text.replace('"object": "%s"' % template, '"object": "%s"' % name).replace(
        '"object": "%s/' % template, '"object": "%s/' % name)
    vehicle = json.loads(text)
    vehicle["name"] = name
    for c in vehicle["components"]:
        if c["$type"] == "Transform":
            c["localPosition"] = v3(*pos)
    return vehicle


def replace_root(objects, new, after=None):
    for i, o in enumerate(objects):
        if o["name"] == new["name"]:
            objects[i] = new
            return
    at = next((i + 1 for i, o in enumerate(objects) if o["name"] == after), len(objects))
    objects.insert(at, new)


def main():
    with open(SCENE) as f:
        scene = json.load(f)
    objects = scene["objects"]
    objects[:] = [o for o in objects if o["name"] != "Streets"]
    replace_root(objects, district(), after="Sun")
    replace_root(objects, city(), after="District")
    replace_root(objects, start_points(), after="City")
    replace_root(objects, game_event_manager(), after="StartPoints")
    replace_root(objects, player(), after="GameEventManager")
    replace_root(objects, player_manager(), after="Player")
    previous = "PlayerManager"
    for name, template, pos in PARKED:
        replace_root(objects, parked_vehicle(name, template, pos), after=previous)
        previous = name
    replace_root(objects, factions_manager(), after="PlayerManager")
    replace_root(objects, traffic_manager(), after="FactionsManager")
    replace_root(objects, npc_spawns(), after="TrafficManager")
    replace_root(objects, combat_services(), after="NpcSpawns")
    for o in objects:
        for child in o.get("children", []):
            for c in child["components"]:
                if c["$type"] == "CameraManager":
                    c["CameraTarget"] = {"object": "Player"}
    for o in objects:
        if o["name"] == "SectorManager":
            for c in o["components"]:
                if c["$type"] == "SectorManager":
                    c["SectorSize"] = 50
                    c["SectorLineCount"] = 8
    with open(SCENE, "w") as f:
        f.write(json.dumps(scene, indent=2) + "\n")
    roads = os.path.join(ROOT, "data", "Roads", "PedestrianRoadMap.asset.json")
    os.makedirs(os.path.dirname(roads), exist_ok=True)
    with open(roads, "w") as f:
        f.write(json.dumps(sidewalk_map(), indent=1) + "\n")
    water = os.path.join(ROOT, "data", "Materials", "Water.asset.json")
    with open(water, "w") as f:
        f.write('{"$type": "Material", "shader": "Standard", "color": {"r": 0.15, "g": 0.4, "b": 0.75, "a": 0.8}}\n')
    return 0


if __name__ == "__main__":
    sys.exit(main())
