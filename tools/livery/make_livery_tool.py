#!/usr/bin/env python3
"""Writes the livery tool scene, its tyre templates and the "Tire 01" item (deterministic)."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
WHITE = "ui/icons/White.json"
CARS = [("CAR_COMPACT", "CarCompact", (1.8, 0.9, 3.8)), ("CAR_SPORT", "CarSport", (1.9, 0.7, 4.2)),
        ("CAR_VAN", "CarVan", (2.0, 1.4, 4.6))]


def rect(amin, amax, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "fields": {"anchorMin": list(amin), "anchorMax": list(amax),
                                                "anchoredPosition": list(pos), "sizeDelta": list(size),
                                                "pivot": list(pivot)}}


def image(color=(1, 1, 1, 1), sprite=WHITE, raycast=True):
    return {"type": "Image", "fields": {"color": list(color), "sprite": sprite, "raycastTarget": raycast}}


def label(text, size=18):
    return {"name": "Label", "components": [rect((0, 0), (1, 1)), {"type": "Text", "fields": {
        "text": text, "fontSize": size, "alignment": 4, "color": [1, 1, 1, 1], "raycastTarget": False}}]}


def button(id_, name, text, pos, size=(110, 44), anchor=(0, 1), extra=(), sprite=WHITE, color=(0.15, 0.2, 0.3, 0.9)):
    return {"id": id_, "name": name, "components": [rect(anchor, anchor, pos, size), image(color, sprite),
                                                    {"type": "Button"}, *extra],
            "children": [label(text)] if text else []}


def slider(id_, name, pos, value):
    return {"id": id_, "name": name, "components": [rect((0, 0), (0, 0), pos, (180, 20), (0, 0)),
                                                    image((0.3, 0.3, 0.3, 1)),
                                                    {"type": "Slider", "fields": {"minValue": 0, "maxValue": 1,
                                                                                  "value": value}}],
            "children": [label(name, 14)]}


def picker(id_, name, cls, pos, extra_children=()):
    # Bar and square pivot at their bottom-left corners: the knobs sit in their local space.
    square = {"name": "SaturationValue", "components": [rect((0, 0), (0, 0), (10, 40), (160, 160), (0, 0)), image()],
              "children": [{"name": "Knob", "components": [rect((0, 0), (0, 0), (0, 0), (12, 12)),
                                                           image((0, 0, 0, 1), raycast=False)]}]}
    hue = {"name": "Hue", "components": [rect((0, 0), (0, 0), (180, 40), (24, 160), (0, 0)), image()],
           "children": [{"name": "Knob", "components": [rect((0, 0), (0, 0), (12, 0), (30, 10)),
                                                        image((0, 0, 0, 1), raycast=False)],
                         "children": [{"name": "Image", "components": [rect((0, 0), (1, 1)),
                                                                       image(raycast=False)]}]}]}
    result = {"name": "Result", "components": [rect((0, 0), (0, 0), (214, 170), (30, 30), (0, 0)), image()]}
    hexcode = {"name": "HEX CODE", "components": [rect((0, 0), (0, 0), (10, 8), (160, 26), (0, 0)), {
        "type": "Text", "fields": {"text": "", "fontSize": 16, "alignment": 3, "color": [1, 1, 1, 1],
                                   "raycastTarget": False}}]}
    return {"id": id_, "name": name, "components": [rect((0, 0), (0, 0), pos, (250, 210), (0, 0)),
                                                    image((0, 0, 0, 0.55)), {"type": cls, "id": id_ + "Comp"}],
            "children": [square, hue, result, hexcode, *extra_children]}


def panel(id_, name, pos, size, children):
    return {"id": id_, "name": name, "components": [rect((0, 0), (0, 0), pos, size, (0, 0))], "children": children}


def car(index, item, name, size):
    w, h, l = size
    tyres = []
    for j, (x, z) in enumerate([(-w / 2, l / 3), (w / 2, l / 3), (-w / 2, -l / 3), (w / 2, -l / 3)]):
        tyres.append({"id": "%s_tyre%d" % (name, j), "name": "Tire%d" % j, "position": [x, 0.4, z],
                      "rotation": [0, 0, 90], "scale": [0.8, 0.2, 0.8], "components": [
                          {"type": "MeshFilter", "fields": {"mesh": "Cylinder"}},
                          {"type": "MeshRenderer", "fields": {"materials": ["materials/DemoWheel.json"]}}]})
    body = {"name": "Body", "position": [0, 0.4 + h / 2, 0], "scale": [w, h, l], "components": [
        {"type": "MeshFilter", "fields": {"mesh": "Cube"}},
        {"type": "MeshRenderer", "fields": {"materials": ["materials/livery/CarBody.json"]}}]}
    return {"id": name, "name": name, "active": index == 0, "children": [body, *tyres]}


def background(index, name, color_material, size):
    return {"id": "bg%d" % index, "name": name, "active": index == 0, "position": [0, 0, 0], "scale": size,
            "components": [{"type": "MeshFilter", "fields": {"mesh": "Plane"}},
                           {"type": "MeshRenderer", "fields": {"materials": [color_material]}}]}


def scene():
    objects = [
        {"id": "progress", "name": "ProgressManager", "components": [
            {"type": "ShopItemManager", "fields": {"resourceLibaryData": "data/catalogue/ShopLibrary.json",
                                                   "weaponLibrary": "data/WeaponDataLibrary.json"}},
            {"type": "CarCustomizeItemManager", "fields": {"resourceLibaryData": "data/catalogue/CarPartsLibrary.json"}},
            {"type": "ProgressManager", "fields": {"library": "data/NotificationLibrary.json"}}]},
        {"id": "mainCam", "name": "Main Camera", "tag": "MainCamera", "position": [0, 2.6, -8], "rotation": [12, 0, 0],
         "components": [{"type": "Camera", "fields": {"clearFlags": 2, "backgroundColor": [0.16, 0.18, 0.22, 1]}},
                        {"type": "MatrixBlender"},
                        {"type": "Perspective", "fields": {"orthographicSize": 3.5}}]},
        {"name": "Directional Light", "rotation": [50, -30, 0], "components": [
            {"type": "Light", "fields": {"type": 1, "intensity": 1.1}}]},
        {"name": "Backgrounds", "children": [
            background(0, "Studio", "materials/DemoGround.json", [3, 1, 3]),
            background(1, "Asphalt", "materials/DemoObstacle.json", [3, 1, 3]),
            background(2, "Showroom", "materials/DemoAccent.json", [3, 1, 3])]},
        {"name": "Cars", "children": [car(i, *c) for i, c in enumerate(CARS)]},
        {"name": "LiveryRig", "position": [0, -50, 0], "layer": "Ignore Raycast", "children": [
            {"id": "canvasCam", "name": "CanvasCamera", "position": [0, 0, -1], "layer": "Ignore Raycast",
             "components": [{"type": "Camera", "fields": {
                 "orthographic": True, "orthographicSize": 0.5, "nearClipPlane": 0.1, "farClipPlane": 2,
                 "clearFlags": 2, "backgroundColor": [1, 1, 1, 1], "cullingMask": 4, "depth": -10}}]},
            {"name": "BaseLayer", "position": [0, 0, 0.01], "layer": "Ignore Raycast", "components": [
                {"type": "MeshFilter", "fields": {"mesh": "Quad"}},
                {"type": "MeshRenderer", "fields": {"materials": ["materials/livery/LiveryToolBase.json"]}}]},
            {"id": "brushContainer", "name": "BrushContainer", "layer": "Ignore Raycast"},
            {"id": "brushCursor", "name": "BrushCursor", "active": False, "layer": "Ignore Raycast",
             "components": [{"type": "SpriteRenderer", "id": "brushCursorSprite"}]},
            {"id": "creator", "name": "LiveryCreator", "components": [{"type": "LiveryCreator", "fields": {
                "brushCursor": {"ref": "brushCursorSprite"}, "brushContainer": {"ref": "brushContainer"},
                "sceneCamera": {"ref": "mainCam"}, "canvasCam": {"ref": "canvasCam"},
                "canvasMaterial": "materials/livery/CarBody.json",
                "baseMaterial": "materials/livery/LiveryToolBase.json",
                "sheerX": 0.25, "sheerY": 0.25, "scaleSensitivity": 1, "rotateSensitivity": 0.5}}]}]},
        {"name": "Controls", "components": [
            {"type": "SwitchVehicle", "fields": {"vehicles": [
                {"Id": c[0], "Vehicles": {"ref": c[1]}, "Tires": [{"ref": "%s_tyre%d" % (c[1], j)} for j in range(4)]}
                for c in CARS]}},
            {"type": "SwitchBackground", "fields": {"background": [{"ref": "bg%d" % i} for i in range(3)]}},
            {"type": "CanvasAnimations", "fields": {"bp": {"ref": "bodyPanel"}, "dp": {"ref": "decalPanel"},
                                                    "dpp": {"ref": "decalPickerPanel"}}},
            {"type": "LiveryToolBindings", "fields": {
                "switchVehicle": {"ref": "btnCar"}, "replaceTire": {"ref": "btnTyres"},
                "switchBackground": {"ref": "btnBackground"}, "orthoToggle": {"ref": "btnOrtho"},
                "saveLivery": {"ref": "btnSave"}, "bodyPanel": {"ref": "btnBodyPanel"},
                "decalPanel": {"ref": "btnDecalPanel"}, "decalPickerPanel": {"ref": "btnTintPanel"},
                "overwrite": {"ref": "btnOverwrite"}, "hflip": {"ref": "btnHFlip"}, "vflip": {"ref": "btnVFlip"},
                "uvSet": {"ref": "btnUV"}, "hqMetal": {"ref": "btnHQ"},
                "hqMetalTexture": "textures/livery/StickerStripes.png"}}]},
    ]
    body_extras = [slider("metallic", "Metallic", (10, -30), 0.3), slider("smoothness", "Smoothness", (10, -56), 0.7),
                   button("btnOverwrite", "Overwrite", "Overwrite", (10, -96), (100, 30), (0, 0)),
                   button("btnHFlip", "HFlip", "H flip", (116, -96), (60, 30), (0, 0)),
                   button("btnVFlip", "VFlip", "V flip", (182, -96), (60, 30), (0, 0)),
                   button("btnUV", "UVSet", "UV 2", (10, -130), (60, 30), (0, 0)),
                   button("btnHQ", "HQMetal", "Metal", (76, -130), (70, 30), (0, 0))]
    decals = [button("decal%d" % i, name, "", (10 + 74 * i, 10), (64, 64), (0, 0), sprite=sprite,
                     extra=[{"type": "SelectDecal"}], color=(1, 1, 1, 1))
              for i, (name, sprite) in enumerate([("Stripes", "ui/decals/DecalStripes.json"),
                                                  ("Flames", "ui/decals/DecalFlames.json")])]
    ui = {"name": "Canvas", "layer": "UI", "components": [
        {"type": "RectTransform"}, {"type": "Canvas", "fields": {"sortingOrder": 0}},
        {"type": "CanvasScaler", "fields": {"uiScaleMode": 1, "referenceResolution": [1280, 720],
                                            "matchWidthOrHeight": 0.5}}], "children": [
        panel("bodyPanel", "BodyPaintPanel", (20, -110), (260, 360),
              [picker("bodyPicker", "BodyPaintPicker", "BodyPaintPicker", (0, 140), body_extras)]),
        panel("decalPanel", "DecalPaintPanel", (300, 20), (260, 90), decals),
        panel("decalPickerPanel", "DecalPaintPickerPanel", (1000, -110), (260, 220),
              [picker("decalPicker", "DecalPaintPicker", "DecalPaintPicker", (0, 0))]),
        *[button(id_, name, text, (20 + 120 * i, -30), anchor=(0, 1))
          for i, (id_, name, text) in enumerate([
              ("btnCar", "SwitchVehicle", "Car"), ("btnTyres", "ReplaceTire", "Tyres"),
              ("btnBackground", "SwitchBackground", "Background"), ("btnOrtho", "OrthoCubeToggle", "Ortho"),
              ("btnBodyPanel", "BodyPaintShowUp", "Body"), ("btnDecalPanel", "DecalPaintShowUp", "Decals"),
              ("btnTintPanel", "DecalPaintPickerShowUp", "Tint"), ("btnSave", "SaveLivery", "Save")])]]}
    objects.append(ui)
    return {"objects": objects}


def tyre(j):
    # Chunkier tyres, drawn around the wheel axis like the car's own.
    return {"root": {"name": "Tire 01 %d" % j, "rotation": [0, 0, 90], "scale": [0.9, 0.26, 0.9], "components": [
        {"type": "MeshFilter", "fields": {"mesh": "Cylinder"}},
        {"type": "MeshRenderer", "fields": {"materials": ["materials/DemoAccent.json"]}}]}}


def write(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    write("scenes/LiveryTool.json", scene())
    for j in range(4):
        write("templates/resources/Tire 01 %d.json" % j, tyre(j))
    write("data/catalogue/Tire01.json", {"type": "TyreItemData", "fields": {
        "TypeData": "data/catalogue/TypeWheel.json", "ItemId": "Tire 01", "ItemName": "Tire 01",
        "AssetRef": "templates/resources/Tire 01 0.json"}})
    library = os.path.join(ROOT, "data", "catalogue", "ShopLibrary.json")
    with open(library) as f:
        lib = json.load(f)
    items = lib["fields"]["ItemDatas"]
    if "data/catalogue/Tire01.json" not in items:
        items.append("data/catalogue/Tire01.json")
        with open(library, "w") as f:
            json.dump(lib, f, indent=2)
            f.write("\n")


if __name__ == "__main__":
    main()
