#!/usr/bin/env python3
"""Writes the NPC templates under data/Prefabs/NPC: the bodies (pedestrian, gang member, police
officer, heavy fighter), their controllers, weapon sets, ragdoll and wake-up component, and the
relation tables under data/Relations. Weapon sets embed copies of data/Prefabs/Weapons."""
import copy
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "data", "Prefabs", "NPC")
CHARACTER, RAGDOLL, SENSOR = 11, 12, 16
GROUND = (1 << 0) | (1 << 8) | (1 << 9) | (1 << 10)
STATIC = (1 << 8) | (1 << 9) | (1 << 10)


def write(path, doc):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def tf(x=0, y=0, z=0):
    return {"$type": "Transform", "localPosition": {"x": x, "y": y, "z": z}}


def bone(name, pos, children=(), extra=()):
    return {"name": name, "layer": CHARACTER, "components": [tf(*pos), *extra], "children": list(children)}


def model():
    """The animated model: metarig/hips/chest/head and two hands."""
    hands = [bone("hand.R", (0.35, 0.1, 0.2)), bone("hand.L", (-0.35, 0.1, 0.2))]
    head = bone("head", (0, 0.5, 0))
    chest = bone("chest", (0, 0.35, 0), [head, *hands])
    hips = bone("hips", (0, 0.9, 0), [chest])
    return {"name": "Model", "layer": CHARACTER, "components": [tf()], "children": [bone("metarig", (0, 0, 0), [hips])]}


def ragdoll():
    # One body: the hips capsule reaches up over chest and head, which are plain bones of it.
    hips = {"name": "hips", "layer": RAGDOLL,
            "components": [tf(0, 0.9, 0), {"$type": "Rigidbody", "mass": 45},
                           {"$type": "CapsuleCollider", "radius": 0.25, "height": 1.6, "direction": 1,
                            "center": {"x": 0, "y": 0.35, "z": 0}},
                           {"$type": "MeshRenderer", "sharedMaterials": [{"resource": "Materials/Prop"}]}],
            "children": []}
    hips["children"] = [{"name": "chest", "layer": RAGDOLL, "components": [tf(0, 0.35, 0)],
                         "children": [{"name": "head", "layer": RAGDOLL, "components": [tf(0, 0.5, 0)]}]}]
    return {"name": "NpcRagdoll", "layer": RAGDOLL,
            "components": [{"$type": "Transform"},
                           {"$type": "Animator", "applyRootMotion": False},
                           {"$type": "RagdollStatus"}],
            "children": [{"name": "metarig", "layer": RAGDOLL, "components": [tf()], "children": [hips]}]}


def wake_uper():
    return {"name": "WakeUper",
            "components": [{"$type": "Transform"},
                           {"$type": "Animator", "controller": "animation/GetUp", "applyRootMotion": False},
                           {"$type": "RagdollWakeUper", "BlendTime": 0.5, "RayLayerMask": STATIC,
                            "WakeUpAnimController": {"object": "WakeUper"},
                            "WakeUpFromChestAnimLength": 1.5, "WakeUpFromBackAnimationLength": 2.0}]}


def repath(node, old, new):
    """Rewrites in-document object references of an embedded template to its new place."""
    if isinstance(node, dict):
        for k, v in node.items():
            if k == "object" and isinstance(v, str) and (v == old or v.startswith(old + "/")):
                node[k] = new + v[len(old):]
            else:
                repath(v, old, new)
    elif isinstance(node, list):
        for v in node:
            repath(v, old, new)


def weapon_set(name, weapons):
    placeholder = "%s/RightHand" % name
    right = {"name": "RightHand", "components": [{"$type": "Transform"}], "children": []}
    for w in weapons:
        with open(os.path.join(ROOT, "data", "Prefabs", "Weapons", w + ".template.json")) as f:
            doc = json.load(f)
        repath(doc, doc["name"], placeholder + "/" + doc["name"])
        right["children"].append(doc)
    left = {"name": "LeftHand", "components": [{"$type": "Transform"}]}
    return {"name": name,
            "components": [{"$type": "Transform"},
                           {"$type": "WeaponForSmartHumanoidNPC",
                            "RightHandWeaponPlaceholder": {"object": placeholder},
                            "LeftHandWeaponPlaceholder": {"object": name + "/LeftHand"}}],
            "children": [right, left]}


def trigger(name, pos, size, extra):
    return {"name": name, "layer": SENSOR,
            "components": [tf(*pos), {"$type": "BoxCollider", "isTrigger": True,
                                      "size": {"x": size[0], "y": size[1], "z": size[2]}}, *extra]}


def smart_controller():
    n = "SmartController"
    zero = {"$type": "PhysicMaterial", "name": "ZeroFriction", "dynamicFriction": 0, "staticFriction": 0,
            "bounciness": 0, "frictionCombine": 2, "bounceCombine": 0}
    high = {"$type": "PhysicMaterial", "name": "HighFriction", "dynamicFriction": 1, "staticFriction": 1,
            "bounciness": 0, "frictionCombine": 3, "bounceCombine": 0}
    sensors = [trigger(s, p, (0.5, 1.0, 0.5), [{"$type": "SmartHumanoidCollisionTrigger", "SensorType": s,
                                                "HumanoidController": {"object": n}}])
               for s, p in (("Front", (0, 1.0, 0.75)), ("Right", (0.6, 1.0, 0.5)), ("Left", (-0.6, 1.0, 0.5)))]
    target = {"name": "TargetSensor", "layer": SENSOR,
              "components": [tf(0, 1, 0), {"$type": "SphereCollider", "isTrigger": True, "radius": 12},
                             {"$type": "NPCSensor", "SmartNpcController": {"object": n}}]}
    return {"name": n,
            "components": [{"$type": "Transform"},
                           {"$type": "SmartHumanoidController", "RunSpeed": 1, "WalkSpeed": 0.5,
                            "RangeAttackDistance": 15, "MeleeWeaponDistance": 2, "MeleeAttackDistance": 1.6,
                            "AnimationController": {"object": n}, "WeaponController": {"object": n},
                            "AutoAimTrigger": {"object": n + "/TargetSensor"}, "NavMeshAgent": {"object": n}},
                           {"$type": "SmartHumanoidAnimationController", "GroundLayerMask": GROUND,
                            "ZeroFrictionMaterial": zero, "HighFrictionMaterial": high},
                           {"$type": "SmartHumanoidWeaponController"},
                           {"$type": "NavMeshAgent", "radius": 0.4, "height": 1.8, "speed": 4}],
            "children": [target, *sensors]}


def simple_controller(kind):
    n = kind + "Controller"
    typ = "SimpleHumanoidController" if kind == "Simple" else "PedestrianHumanoidController"
    sensor = trigger("ObstacleSensor", (0, 1.0, 0.7), (0.4, 0.6, 0.3), [{"$type": "DummyNPCSensor"}])
    return {"name": n,
            "components": [{"$type": "Transform"},
                           {"$type": typ, "StoppingDistance": 1, "RotateSpeed": 1,
                            "ObstacleSensor": {"object": n + "/ObstacleSensor"}}],
            "children": [sensor]}


def npc(name, faction, kind, quiet, health, weapons, experience, colour):
    links = {"$type": "SpecificNPCLinks", "SmartActionType": kind, "SmartSprintTime": 2,
             "Hips": {"object": name + "/Model/metarig/hips"},
             "Head": {"object": name + "/Model/metarig/hips/chest/head"},
             "RightHand": {"object": name + "/Model/metarig/hips/chest/hand.R"},
             "LeftHand": {"object": name + "/Model/metarig/hips/chest/hand.L"},
             "UsingWeapons": {"resource": "Prefabs/NPC/Weapons/" + weapons}}
    controllers = [{"ControllerType": "Simple", "Controller": {"resource": "Prefabs/NPC/SimpleController"}},
                   {"ControllerType": "Smart", "Controller": {"resource": "Prefabs/NPC/SmartController"}},
                   {"ControllerType": "Pedestrian", "Controller": {"resource": "Prefabs/NPC/PedestrianController"}}]
    return {"name": name, "layer": CHARACTER,
            "components": [
                {"$type": "Transform"},
                {"$type": "Rigidbody", "mass": 70, "useGravity": True, "constraints": 112, "maxAngularVelocity": 7},
                {"$type": "CapsuleCollider", "center": {"x": 0, "y": 0.9, "z": 0}, "radius": 0.3, "height": 1.8,
                 "direction": 1},
                {"$type": "Animator", "controller": "animation/NPC", "applyRootMotion": True},
                {"$type": "WaterSensor"},
                {"$type": "HumanoidNPC", "Controllers": controllers, "QuietControllerType": quiet,
                 "RootModel": {"object": name + "/Model"}},
                links,
                {"$type": "HumanoidStatusNPC", "Faction": faction, "MainCollider": {"object": name},
                 "Health": {"Name": "Health", "Max": health, "Current": health},
                 "ExperienceForAKill": experience, "NpcShootVectorOffset": {"x": 0, "y": 1.4, "z": 0},
                 "Ragdoll": {"resource": "Prefabs/NPC/NpcRagdoll"},
                 "RagdollWakeUper": {"resource": "Prefabs/NPC/WakeUper"}, "RagdollDestroyTime": 10},
                {"$type": "TalkingObject"},
                {"$type": "MeshRenderer", "sharedMaterials": [{"resource": "Materials/" + colour}]},
            ],
            "children": [model()]}


def relations():
    rel = os.path.join(ROOT, "data", "Relations")
    pairs = [("Police", "Civilian", "Friendly"), ("Police", "Military", "Friendly"),
             ("Military", "Civilian", "Friendly"), ("Police", "Police", "Friendly"),
             ("Gang", "Police", "Hostile"), ("Gang", "Civilian", "Neutral"), ("Gang", "Military", "Hostile"),
             ("Mafia", "Police", "Hostile"), ("Yakuza", "Police", "Hostile"), ("Mafia", "Yakuza", "Hostile"),
             ("Rednecks", "Police", "Hostile"), ("BossMafia", "Mafia", "Friendly"),
             ("BossMafia", "Police", "Hostile")]
    write(os.path.join(rel, "DefaultNpcRelations.asset.json"),
          {"$type": "NpcRelationsList",
           "m_Details": [{"FirstFaction": a, "SecondFaction": b, "TheirRelations": r} for a, b, r in pairs]})
    standings = [("Civilian", 0), ("Police", 0), ("Military", 0), ("Gang", -10), ("Rednecks", -10), ("Mafia", 0),
                 ("Yakuza", 0), ("BossMafia", -10), ("Transformer", 0)]
    write(os.path.join(rel, "DefaultPlayerRelations.asset.json"),
          {"$type": "PlayerRelationsList",
           "m_Details": [{"NpcFaction": f, "RelationValue": v} for f, v in standings]})
    write(os.path.join(rel, "RelationManager.asset.json"),
          {"$type": "RelationManager",
           "m_DefaultPlayerRaltions": {"resource": "Relations/DefaultPlayerRelations"},
           "m_DefaultNPCRelations": {"resource": "Relations/DefaultNpcRelations"}})


def main():
    write(os.path.join(OUT, "NpcRagdoll.template.json"), ragdoll())
    write(os.path.join(OUT, "WakeUper.template.json"), wake_uper())
    write(os.path.join(OUT, "SmartController.template.json"), smart_controller())
    write(os.path.join(OUT, "SimpleController.template.json"), simple_controller("Simple"))
    write(os.path.join(OUT, "PedestrianController.template.json"), simple_controller("Pedestrian"))
    sets = {"PedestrianWeapons": ["Fists"], "GangWeapons": ["Glock", "Bat"], "PoliceWeapons": ["Glock", "Fists"],
            "HeavyWeapons": ["Ak74", "Bat"]}
    for name, weapons in sets.items():
        write(os.path.join(OUT, "Weapons", name + ".template.json"), weapon_set(name, weapons))
    bodies = [("Pedestrian", "Civilian", "Coward", "Pedestrian", 60, "PedestrianWeapons", 20, "Glass"),
              ("GangMember", "Gang", "Agressive", "Simple", 100, "GangWeapons", 100, "Building"),
              ("PoliceOfficer", "Police", "Neutral", "Simple", 120, "PoliceWeapons", 150, "Water"),
              ("HeavyFighter", "Gang", "Agressive", "Simple", 300, "HeavyWeapons", 300, "Road")]
    for b in bodies:
        write(os.path.join(OUT, b[0] + ".template.json"), npc(*b))
    relations()


if __name__ == "__main__":
    main()
